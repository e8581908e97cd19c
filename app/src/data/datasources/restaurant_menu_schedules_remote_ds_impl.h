/*
 * Declares the backend version of the schedule data source, which implements the abstract
 * interface on top of one shared BackendApi.
 */
#pragma once

#include "data/datasources/restaurant_menu_schedules_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantMenuSchedulesRemoteDSImpl : public RestaurantMenuSchedulesRemoteDS {
 public:
  /* Passing a pointer lets several data sources use one BackendApi; leaving it out creates a
     separate one. */
  explicit RestaurantMenuSchedulesRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(
      qint64 restaurantId, qint64 restaurantMenuId) override;
  /* An empty optional for day means the whole week. avaibleAt and avaibleTo are both QString and
     adjacent, so take care not to swap them. */
  QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(qint64 id, std::optional<QString> day,
                                                                    qint64 restaurantId, qint64 restaurantMenuId,
                                                                    QString avaibleAt, QString avaibleTo, int active) override;
  QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active) override;
  QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
