/*
 * Reads and changes the time slots of a restaurant's menus through
 * RestaurantMenuSchedulesRemoteDS. backend::whenConnected decides whether the lambda with the
 * remote call runs or the prepared failure is returned. The lambdas copy their arguments, the
 * optional day included, so they stay valid after the method has returned.
 */
#include "data/repositories/restaurant_menu_schedules_repository_impl.h"

#include "data/datasources/restaurant_menu_schedules_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Gives each repository its own data source and NetworkInfo, both released when their last shared
// owner goes.
std::shared_ptr<RestaurantMenuSchedulesRepository> RestaurantMenuSchedulesRepository::create() {
  return std::make_shared<RestaurantMenuSchedulesRepositoryImpl>(std::make_shared<RestaurantMenuSchedulesRemoteDSImpl>(),
                                                                 std::make_shared<NetworkInfo>());
}

RestaurantMenuSchedulesRepositoryImpl::RestaurantMenuSchedulesRepositoryImpl(std::shared_ptr<RestaurantMenuSchedulesRemoteDS> remote,
                                                                             std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// The restaurant id comes first and the menu id second, both as qint64, so the order must match at
// the call.
QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> RestaurantMenuSchedulesRepositoryImpl::getTimingByRestaurantMenuId(
    qint64 restaurantId, qint64 restaurantMenuId) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantMenuSchedulesModel>>(),
                                [remote = remote_, restaurantId, restaurantMenuId] {
                                  return remote->getTimingByRestaurantMenuId(restaurantId, restaurantMenuId);
                                });
}

// day may be empty. The std::optional is forwarded as it is, so the data source can tell a missing
// day from an empty string. The start and end stay text and are not compared, so nothing here
// rejects an end before the start.
QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> RestaurantMenuSchedulesRepositoryImpl::setTimingDay(
    qint64 id, std::optional<QString> day, qint64 restaurantId, qint64 restaurantMenuId, QString avaibleAt,
    QString avaibleTo, int active) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantMenuSchedulesModel>(),
                                [remote = remote_, id, day, restaurantId, restaurantMenuId, avaibleAt, avaibleTo, active] {
                                  return remote->setTimingDay(id, day, restaurantId, restaurantMenuId, avaibleAt, avaibleTo, active);
                                });
}

// Needs only the slot's id and the flag, so the times do not have to be sent again.
QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesRepositoryImpl::setTimingDayOnOff(qint64 id, int active) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id, active] {
                                  return remote->setTimingDayOnOff(id, active);
                                });
}

// Reports a bool and not the removed slot; a caller that needs its values must keep them before
// deleting.
QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesRepositoryImpl::deleteTiming(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id] {
                                  return remote->deleteTiming(id);
                                });
}
