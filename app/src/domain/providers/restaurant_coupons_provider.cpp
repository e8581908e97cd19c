/*
 * Sends coupon creation, changes, listing, deletion and closing on to the repository, one awaited
 * call each. Nothing is checked or cached here: values such as the discount and the user limit go
 * on as the page gave them, and a change does not refresh a list read earlier.
 */
#include "domain/providers/restaurant_coupons_provider.h"

RestaurantCouponsProvider::RestaurantCouponsProvider() : RestaurantCouponsProvider(RestaurantCouponsRepository::create()) {}

RestaurantCouponsProvider::RestaurantCouponsProvider(std::shared_ptr<RestaurantCouponsRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsProvider::createCoupon(
    qint64 restaurantId, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  auto repository = repository_;
  co_return co_await repository->createCoupon(restaurantId, couponCode, discount, expireDate, limitUsers, visible);
}

// The first argument is the coupon's own id, whereas createCoupon takes the restaurant's. Both are
// qint64 and the other five parameters match, so the compiler cannot catch a mix-up.
QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsProvider::updateCoupon(
    qint64 id, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  auto repository = repository_;
  co_return co_await repository->updateCoupon(id, couponCode, discount, expireDate, limitUsers, visible);
}

QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> RestaurantCouponsProvider::getCouponsbyRestaurantId(
    qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getCouponsbyRestaurantId(restaurantId);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsProvider::deleteCoupon(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteCoupon(id);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsProvider::closeCoupon(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->closeCoupon(id);
}
