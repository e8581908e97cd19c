/*
 * Reads and writes a restaurant's location through RestaurantLocationRemoteDS, after a
 * connectivity check in backend::whenConnected. Both operations give back a
 * RestaurantLocationModel, so they use the same offline failure type.
 */
#include "data/repositories/restaurant_location_repository_impl.h"

#include "data/datasources/restaurant_location_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Each call creates its own data source and NetworkInfo, and the returned repository shares
// ownership of them.
std::shared_ptr<RestaurantLocationRepository> RestaurantLocationRepository::create() {
  return std::make_shared<RestaurantLocationRepositoryImpl>(std::make_shared<RestaurantLocationRemoteDSImpl>(),
                                                            std::make_shared<NetworkInfo>());
}

RestaurantLocationRepositoryImpl::RestaurantLocationRepositoryImpl(std::shared_ptr<RestaurantLocationRemoteDS> remote,
                                                                   std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationRepositoryImpl::getRestaurantLocation(
    qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantLocationModel>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getRestaurantLocation(restaurantId);
                                });
}

// lat comes before lng, and both are doubles, so a swap compiles and sends the wrong point. For
// example, 4.6 and -74.1 must arrive as lat 4.6 and lng -74.1. No range check is made here.
QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationRepositoryImpl::setRestaurantLocation(
    QString city, qint64 restaurantId, double lat, double lng) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantLocationModel>(),
                                [remote = remote_, city, restaurantId, lat, lng] {
                                  return remote->setRestaurantLocation(city, restaurantId, lat, lng);
                                });
}
