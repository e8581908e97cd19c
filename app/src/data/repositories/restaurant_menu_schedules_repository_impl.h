// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_menu_schedules_remote_ds.h"
#include "domain/repositories/restaurant_menu_schedules_repository.h"

#include <memory>

// Puts a remote data source behind the RestaurantMenuSchedulesRepository interface, with a network
// check in front of it. Both collaborators come in through the constructor as shared pointers, so
// a test can pass its own. Operations hand back tasks holding an ApiResult, which callers await
// and test for failure before they read the value.
class RestaurantMenuSchedulesRepositoryImpl : public RestaurantMenuSchedulesRepository {
 public:
  RestaurantMenuSchedulesRepositoryImpl(std::shared_ptr<RestaurantMenuSchedulesRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(
      qint64 restaurantId, qint64 restaurantMenuId) override;
  // day may be std::nullopt, so a caller can leave it out; the two times are plain texts, and
  // active is an int rather than a bool.
  QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(qint64 id, std::optional<QString> day,
                                                                    qint64 restaurantId, qint64 restaurantMenuId,
                                                                    QString avaibleAt, QString avaibleTo, int active) override;
  QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active) override;
  QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) override;

 private:
  std::shared_ptr<RestaurantMenuSchedulesRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
