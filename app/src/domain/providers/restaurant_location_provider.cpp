/*
 * Reads and saves the restaurant's map position through the repository, returning its result
 * unchanged and remembering no position here.
 */
#include "domain/providers/restaurant_location_provider.h"

RestaurantLocationProvider::RestaurantLocationProvider() : RestaurantLocationProvider(RestaurantLocationRepository::create()) {}

RestaurantLocationProvider::RestaurantLocationProvider(std::shared_ptr<RestaurantLocationRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationProvider::getRestaurantLocation(
    qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getRestaurantLocation(restaurantId);
}

// Latitude goes before longitude; both are doubles, so swapped arguments would compile and send a
// different position.
QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationProvider::setRestaurantLocation(
    QString city, qint64 restaurantId, double lat, double lng) {
  auto repository = repository_;
  co_return co_await repository->setRestaurantLocation(city, restaurantId, lat, lng);
}
