/*
 * Declares a location data source that holds a shared BackendApi; reading and setting the location
 * both return a coroutine task whose result is the location model wrapped in an ApiResult.
 */
#pragma once

#include "data/datasources/restaurant_location_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantLocationRemoteDSImpl : public RestaurantLocationRemoteDS {
 public:
  /* Called without an argument, it makes a new BackendApi for this instance alone. */
  explicit RestaurantLocationRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<RestaurantLocationModel>> getRestaurantLocation(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantLocationModel>> setRestaurantLocation(
      QString city, qint64 restaurantId, double lat, double lng) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
