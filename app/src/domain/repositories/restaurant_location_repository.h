// The restaurant's own position on the map.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_location_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class RestaurantLocationRepository {
 public:
  virtual ~RestaurantLocationRepository() = default;
  // A new RestaurantLocationRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RestaurantLocationRepository> create();

  virtual QCoro::Task<ApiResult<RestaurantLocationModel>> getRestaurantLocation(qint64 restaurantId) = 0;
  // State, country and street always go as "." and the postal code as 0.
  virtual QCoro::Task<ApiResult<RestaurantLocationModel>> setRestaurantLocation(
      QString city, qint64 restaurantId, double lat, double lng) = 0;
};
