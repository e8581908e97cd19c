// The restaurant's opening hours, one record per weekday.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_timing_repository.h"

#include <memory>

class RestaurantTimingProvider {
 public:
  RestaurantTimingProvider();
  explicit RestaurantTimingProvider(std::shared_ptr<RestaurantTimingRepository> repository);

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId);
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 restaurantId);
  // The first element of the reply's "data" array (an empty array fails the task).
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 restaurantId, QString openingTime,
                                                             QString closingTime);
  // online 1: the restaurant works that day. true exactly when "data" is the number 1.
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 restaurantId, int online);

 private:
  std::shared_ptr<RestaurantTimingRepository> repository_;
};
