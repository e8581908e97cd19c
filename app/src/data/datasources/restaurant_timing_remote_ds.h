// The restaurant's opening hours, one record per weekday.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_timing_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Records are addressed by weekday and restaurant together; no method takes a record id.
class RestaurantTimingRemoteDS {
 public:
  virtual ~RestaurantTimingRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId) = 0;
  // day is passed on as text without conversion, so the caller must use the backend's own
  // spelling.
  virtual QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(
      QString day, qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 restaurantId,
                                                                     QString openingTime, QString closingTime) = 0;
  // Takes the online value to send, so the name does not mean that it is fixed at 0.
  virtual QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 restaurantId, int online) = 0;
};
