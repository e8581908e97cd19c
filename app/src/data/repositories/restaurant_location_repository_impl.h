// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_location_remote_ds.h"
#include "domain/repositories/restaurant_location_repository.h"

#include <memory>

// Keeps no copy of the location: a read after setRestaurantLocation goes through the data source
// again.
class RestaurantLocationRepositoryImpl : public RestaurantLocationRepository {
 public:
  RestaurantLocationRepositoryImpl(std::shared_ptr<RestaurantLocationRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<RestaurantLocationModel>> getRestaurantLocation(qint64 restaurantId) override;
  // city leads the list and the restaurant id comes second, unlike getRestaurantLocation, where
  // the id is the first argument.
  QCoro::Task<ApiResult<RestaurantLocationModel>> setRestaurantLocation(
      QString city, qint64 restaurantId, double lat, double lng) override;

 private:
  // Needed by both operations, so it must be set at construction; there is no setter.
  std::shared_ptr<RestaurantLocationRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
