// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/coupon_used_remote_ds.h"
#include "domain/repositories/coupon_used_repository.h"

#include <memory>

// Keeps only its two collaborators; the state of a call lives in that call's task.
class CouponUsedRepositoryImpl : public CouponUsedRepository {
 public:
  // Both pointers must be non-null, as getCouponUsed uses them unchecked.
  CouponUsedRepositoryImpl(std::shared_ptr<CouponUsedRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId) override;

 private:
  std::shared_ptr<CouponUsedRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
