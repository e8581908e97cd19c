#include "data/repositories/restaurant_timing_repository_impl.h"

#include "data/datasources/restaurant_timing_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<RestaurantTimingRepository> RestaurantTimingRepository::create() {
  return std::make_shared<RestaurantTimingRepositoryImpl>(std::make_shared<RestaurantTimingRemoteDSImpl>(),
                                                          std::make_shared<NetworkInfo>());
}

RestaurantTimingRepositoryImpl::RestaurantTimingRepositoryImpl(std::shared_ptr<RestaurantTimingRemoteDS> remote,
                                                               std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> RestaurantTimingRepositoryImpl::getTimingByRestaurantId(
    qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<RestaurantTimingModel>>();
  co_return co_await remote->getTimingByRestaurantId(restaurantId);
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRepositoryImpl::getTimingByDayRestaurantId(
    QString day, qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantTimingModel>();
  co_return co_await remote->getTimingByDayRestaurantId(day, restaurantId);
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRepositoryImpl::setTimingDay(
    QString day, qint64 restaurantId, QString openingTime, QString closingTime) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantTimingModel>();
  co_return co_await remote->setTimingDay(day, restaurantId, openingTime, closingTime);
}

QCoro::Task<ApiResult<bool>> RestaurantTimingRepositoryImpl::setTimingDayOff(
    QString day, qint64 restaurantId, int online) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->setTimingDayOff(day, restaurantId, online);
}
