/*
 * Forwards coupon operations to RestaurantCouponsRemoteDS once backend::whenConnected has let them
 * through. The lambdas copy the data source pointer and the arguments, so they depend neither on
 * this object nor on the parameters of the method that created them. Nothing is kept locally after
 * a change, so a caller that shows the coupon list has to call getCouponsbyRestaurantId again to
 * refresh it.
 */
#include "data/repositories/restaurant_coupons_repository_impl.h"

#include "data/datasources/restaurant_coupons_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Returns the implementation as the interface type, wired to a new data source and a new
// NetworkInfo.
std::shared_ptr<RestaurantCouponsRepository> RestaurantCouponsRepository::create() {
  return std::make_shared<RestaurantCouponsRepositoryImpl>(std::make_shared<RestaurantCouponsRemoteDSImpl>(),
                                                           std::make_shared<NetworkInfo>());
}

RestaurantCouponsRepositoryImpl::RestaurantCouponsRepositoryImpl(std::shared_ptr<RestaurantCouponsRemoteDS> remote,
                                                                 std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// expireDate stays text, and visible stays an int that is not reduced to 0 or 1 on the way.
QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::createCoupon(
    qint64 restaurantId, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantCouponsModel>(),
                                [remote = remote_, restaurantId, couponCode, discount, expireDate, limitUsers, visible] {
                                  return remote->createCoupon(restaurantId, couponCode, discount, expireDate, limitUsers, visible);
                                });
}

// The first argument is id, where createCoupon takes restaurantId. Both are qint64, so passing the
// wrong one compiles. No restaurant id is sent with an update.
QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::updateCoupon(
    qint64 id, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantCouponsModel>(),
                                [remote = remote_, id, couponCode, discount, expireDate, limitUsers, visible] {
                                  return remote->updateCoupon(id, couponCode, discount, expireDate, limitUsers, visible);
                                });
}

QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> RestaurantCouponsRepositoryImpl::getCouponsbyRestaurantId(
    qint64 restaurantId) {
  // The failure type here wraps a QList, unlike the other coupon operations, which return a single
  // model.
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantCouponsModel>>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getCouponsbyRestaurantId(restaurantId);
                                });
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::deleteCoupon(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantCouponsModel>(),
                                [remote = remote_, id] {
                                  return remote->deleteCoupon(id);
                                });
}

// Has the same parameter and result type as deleteCoupon, so the compiler cannot tell a mix-up of
// the two; the method called on remote is the only difference.
QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::closeCoupon(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantCouponsModel>(),
                                [remote = remote_, id] {
                                  return remote->closeCoupon(id);
                                });
}
