// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_menu_item_remote_ds.h"
#include "domain/repositories/restaurant_menu_item_repository.h"

#include <memory>

// Implements RestaurantMenuItemRepository without caching items. Its operations return ApiResult,
// apart from uploadPhoto.
class RestaurantMenuItemRepositoryImpl : public RestaurantMenuItemRepository {
 public:
  RestaurantMenuItemRepositoryImpl(std::shared_ptr<RestaurantMenuItemRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  // Needs both ids, the menu's and the restaurant's, to select the items.
  QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(
      qint64 restaurantMenuId, qint64 restaurantId) override;
  // restaurantMenuId names the menu that receives the new item; description comes before name.
  QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString description, QString name, qint64 restaurantMenuId,
                                              double price) override;
  QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString description, qint64 id, QString name, double price) override;
  QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) override;
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 restaurantMenuId, qint64 id, int indexToSet) override;
  QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) override;
  // Being a plain int, the result has no room for an error message.
  QCoro::Task<int> uploadPhoto(qint64 id, QString filePath) override;

 private:
  // Lambdas copy this pointer instead of capturing this, so they do not need the repository to
  // stay alive.
  std::shared_ptr<RestaurantMenuItemRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
