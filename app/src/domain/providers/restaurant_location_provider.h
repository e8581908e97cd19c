// The restaurant's own position on the map.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_location_repository.h"

#include <memory>

class RestaurantLocationProvider {
 public:
  RestaurantLocationProvider();
  explicit RestaurantLocationProvider(std::shared_ptr<RestaurantLocationRepository> repository);

  QCoro::Task<ApiResult<RestaurantLocationModel>> getRestaurantLocation(qint64 restaurantId);
  // State, country and street always go as "." and the postal code as 0.
  QCoro::Task<ApiResult<RestaurantLocationModel>> setRestaurantLocation(
      QString city, qint64 restaurantId, double lat, double lng);

 private:
  std::shared_ptr<RestaurantLocationRepository> repository_;
};
