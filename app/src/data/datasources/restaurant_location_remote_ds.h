// The restaurant's own position on the map.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_location_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class RestaurantLocationRemoteDS {
 public:
  virtual ~RestaurantLocationRemoteDS() = default;
  virtual QCoro::Task<ApiResult<RestaurantLocationModel>> getRestaurantLocation(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantLocationModel>> setRestaurantLocation(
      QString city, qint64 restaurantId, double lat, double lng) = 0;
};
