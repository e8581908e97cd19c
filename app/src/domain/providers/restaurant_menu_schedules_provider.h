// When a menu category is available: per weekday or for the whole week.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_menu_schedules_repository.h"

#include <memory>

class RestaurantMenuSchedulesProvider {
 public:
  RestaurantMenuSchedulesProvider();
  explicit RestaurantMenuSchedulesProvider(std::shared_ptr<RestaurantMenuSchedulesRepository> repository);

  QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(
      qint64 restaurantId, qint64 restaurantMenuId);
  // id 0 stores a new schedule; no day (nullopt) is the whole week and goes as JSON null.
  QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(qint64 id, std::optional<QString> day,
                                                                    qint64 restaurantId, qint64 restaurantMenuId,
                                                                    QString avaibleAt, QString avaibleTo, int active);
  // true exactly when the reply's "data" is the number 1.
  QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active);
  // true exactly when the reply's "data" is the number 1.
  QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id);

 private:
  std::shared_ptr<RestaurantMenuSchedulesRepository> repository_;
};
