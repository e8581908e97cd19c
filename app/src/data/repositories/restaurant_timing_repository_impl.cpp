/*
 * Builds the opening-hours repository and forwards its reads and writes to the remote data source
 * once the network check allows it. Each operation hands backend::whenConnected three things: the
 * checker, the answer to give when offline, and a callable that makes the remote call. The
 * callable owns copies of the data source pointer and of the arguments and never touches this, so
 * it stays usable after the method has returned. No opening hours are kept here.
 */
#include "data/repositories/restaurant_timing_repository_impl.h"

#include "data/datasources/restaurant_timing_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Defined here rather than beside the interface, so that callers need only the interface's header.
// Each call builds a new repository with its own data source and checker.
std::shared_ptr<RestaurantTimingRepository> RestaurantTimingRepository::create() {
  return std::make_shared<RestaurantTimingRepositoryImpl>(std::make_shared<RestaurantTimingRemoteDSImpl>(),
                                                          std::make_shared<NetworkInfo>());
}

RestaurantTimingRepositoryImpl::RestaurantTimingRepositoryImpl(std::shared_ptr<RestaurantTimingRemoteDS> remote,
                                                               std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> RestaurantTimingRepositoryImpl::getTimingByRestaurantId(
    qint64 restaurantId) {
  // The offline failure is an ordinary argument, so it is built on every call, online or not.
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantTimingModel>>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getTimingByRestaurantId(restaurantId);
                                });
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRepositoryImpl::getTimingByDayRestaurantId(
    QString day, qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantTimingModel>(),
                                [remote = remote_, day, restaurantId] {
                                  // The day text goes on as received; nothing here checks or
                                  // normalises it.
                                  return remote->getTimingByDayRestaurantId(day, restaurantId);
                                });
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRepositoryImpl::setTimingDay(
    QString day, qint64 restaurantId, QString openingTime, QString closingTime) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantTimingModel>(),
                                [remote = remote_, day, restaurantId, openingTime, closingTime] {
                                  return remote->setTimingDay(day, restaurantId, openingTime, closingTime);
                                });
}

// online is passed on as the int it came as; despite the Off in the method's name, nothing is
// inverted here.
QCoro::Task<ApiResult<bool>> RestaurantTimingRepositoryImpl::setTimingDayOff(
    QString day, qint64 restaurantId, int online) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, day, restaurantId, online] {
                                  return remote->setTimingDayOff(day, restaurantId, online);
                                });
}
