// When a menu category is available: per weekday or for the whole week.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_schedules_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class RestaurantMenuSchedulesRemoteDS {
 public:
  virtual ~RestaurantMenuSchedulesRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(
      qint64 restaurantId, qint64 restaurantMenuId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(
      qint64 id, std::optional<QString> day, qint64 restaurantId, qint64 restaurantMenuId, QString avaibleAt,
      QString avaibleTo, int active) = 0;
  virtual QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active) = 0;
  virtual QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) = 0;
};
