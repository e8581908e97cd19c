/*
 * Fetches the uses of one coupon through the repository, which the running call keeps alive with
 * its own shared pointer until the reply.
 */
#include "domain/providers/coupon_used_provider.h"

CouponUsedProvider::CouponUsedProvider() : CouponUsedProvider(CouponUsedRepository::create()) {}

CouponUsedProvider::CouponUsedProvider(std::shared_ptr<CouponUsedRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<CouponUsedModel>>> CouponUsedProvider::getCouponUsed(qint64 couponId) {
  auto repository = repository_;
  co_return co_await repository->getCouponUsed(couponId);
}
