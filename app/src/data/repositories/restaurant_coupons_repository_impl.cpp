#include "data/repositories/restaurant_coupons_repository_impl.h"

#include "data/datasources/restaurant_coupons_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<RestaurantCouponsRepository> RestaurantCouponsRepository::create() {
  return std::make_shared<RestaurantCouponsRepositoryImpl>(std::make_shared<RestaurantCouponsRemoteDSImpl>(),
                                                           std::make_shared<NetworkInfo>());
}

RestaurantCouponsRepositoryImpl::RestaurantCouponsRepositoryImpl(std::shared_ptr<RestaurantCouponsRemoteDS> remote,
                                                                 std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::createCoupon(
    qint64 restaurantId, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantCouponsModel>();
  co_return co_await remote->createCoupon(restaurantId, couponCode, discount, expireDate, limitUsers, visible);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::updateCoupon(
    qint64 id, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantCouponsModel>();
  co_return co_await remote->updateCoupon(id, couponCode, discount, expireDate, limitUsers, visible);
}

QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> RestaurantCouponsRepositoryImpl::getCouponsbyRestaurantId(
    qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<RestaurantCouponsModel>>();
  co_return co_await remote->getCouponsbyRestaurantId(restaurantId);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::deleteCoupon(qint64 id) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantCouponsModel>();
  co_return co_await remote->deleteCoupon(id);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRepositoryImpl::closeCoupon(qint64 id) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantCouponsModel>();
  co_return co_await remote->closeCoupon(id);
}
