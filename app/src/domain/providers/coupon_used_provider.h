// Which orders used a coupon.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/coupon_used_repository.h"

#include <memory>

class CouponUsedProvider {
 public:
  CouponUsedProvider();
  explicit CouponUsedProvider(std::shared_ptr<CouponUsedRepository> repository);

  QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId);

 private:
  std::shared_ptr<CouponUsedRepository> repository_;
};
