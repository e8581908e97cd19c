// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_menu_remote_ds.h"
#include "domain/repositories/restaurant_menu_repository.h"

#include <memory>

// Implements RestaurantMenuRepository. Holds no menu list, so a caller keeps its own and refreshes
// it after changes.
class RestaurantMenuRepositoryImpl : public RestaurantMenuRepository {
 public:
  RestaurantMenuRepositoryImpl(std::shared_ptr<RestaurantMenuRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  // Lists the menus of one restaurant; it takes no menu id.
  QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(int active, QString description, QString name,
                                                               qint64 restaurantId) override;
  // The menu's id is the fourth argument, after two ints and a string.
  QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(int active, QString description, int hasMenuItem,
                                                               qint64 id, QString name) override;
  QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) override;
  // Takes one menu and one index per call, so a caller with several moves has to make several
  // calls.
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 restaurantId, qint64 restaurantMenuId, int indexToSet) override;
  QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) override;

 private:
  // Dereferenced by each request lambda through its own copy, so it must not be null.
  std::shared_ptr<RestaurantMenuRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
