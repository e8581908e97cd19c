/*
 * Declares the backend-backed version of the restaurant timing calls: opening hours are fetched
 * for all days or for one day, and a day's hours or its on/off state are set. Each call returns a
 * QCoro task to await, and the calls share one BackendApi.
 */
#pragma once

#include "data/datasources/restaurant_timing_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantTimingRemoteDSImpl : public RestaurantTimingRemoteDS {
 public:
  /* The default argument is evaluated per construction, so each object built without one gets its
     own BackendApi. */
  explicit RestaurantTimingRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 restaurantId, QString openingTime,
                                                             QString closingTime) override;
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 restaurantId, int online) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
