// The restaurant's opening hours, one record per weekday.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_timing_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class RestaurantTimingRepository {
 public:
  virtual ~RestaurantTimingRepository() = default;
  // A new RestaurantTimingRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RestaurantTimingRepository> create();

  virtual QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(
      QString day, qint64 restaurantId) = 0;
  // The first element of the reply's "data" array (an empty array fails the task).
  virtual QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 restaurantId,
                                                                     QString openingTime, QString closingTime) = 0;
  // online 1: the restaurant works that day. true exactly when "data" is the number 1.
  virtual QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 restaurantId, int online) = 0;
};
