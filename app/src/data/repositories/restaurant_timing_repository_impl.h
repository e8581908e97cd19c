// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_timing_remote_ds.h"
#include "domain/repositories/restaurant_timing_repository.h"

#include <memory>

// Declares the opening-hours repository that RestaurantTimingRepository::create() returns. It
// keeps no state besides its two shared collaborators, so operations do not depend on the order in
// which they are called.
class RestaurantTimingRepositoryImpl : public RestaurantTimingRepository {
 public:
  RestaurantTimingRepositoryImpl(std::shared_ptr<RestaurantTimingRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 restaurantId, QString openingTime,
                                                             QString closingTime) override;
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 restaurantId, int online) override;

 private:
  // Copied into the callable of each operation, so a pending request keeps the data source alive
  // even if the repository is destroyed.
  std::shared_ptr<RestaurantTimingRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
