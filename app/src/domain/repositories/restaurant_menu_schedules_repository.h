// When a menu category is available: per weekday or for the whole week.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_schedules_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class RestaurantMenuSchedulesRepository {
 public:
  virtual ~RestaurantMenuSchedulesRepository() = default;
  // A new RestaurantMenuSchedulesRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RestaurantMenuSchedulesRepository> create();

  virtual QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(
      qint64 restaurantId, qint64 restaurantMenuId) = 0;
  // id 0 stores a new schedule; no day (nullopt) is the whole week and goes as JSON null.
  virtual QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(
      qint64 id, std::optional<QString> day, qint64 restaurantId, qint64 restaurantMenuId, QString avaibleAt,
      QString avaibleTo, int active) = 0;
  // true exactly when the reply's "data" is the number 1.
  virtual QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active) = 0;
  // true exactly when the reply's "data" is the number 1.
  virtual QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) = 0;
};
