/*
 * Declares the coupon use lookup on top of a shared BackendApi, which is created on the spot when
 * the caller supplies none.
 */
#pragma once

#include "data/datasources/coupon_used_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class CouponUsedRemoteDSImpl : public CouponUsedRemoteDS {
 public:
  explicit CouponUsedRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
