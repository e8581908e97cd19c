/*
 * Declares the backend version of the menu item data source. Callers work through the abstract
 * interface, while this class adds the shared BackendApi that its methods send their requests
 * through.
 */
#pragma once

#include "data/datasources/restaurant_menu_item_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantMenuItemRemoteDSImpl : public RestaurantMenuItemRemoteDS {
 public:
  /* The default argument is evaluated at each construction that omits it, so such instances do not
     share a BackendApi. Pass the same pointer to several data sources to make them share one. */
  explicit RestaurantMenuItemRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(
      qint64 restaurantMenuId, qint64 restaurantId) override;
  QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString description, QString name, qint64 restaurantMenuId,
                                              double price) override;
  QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString description, qint64 id, QString name, double price) override;
  QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) override;
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 restaurantMenuId, qint64 id, int indexToSet) override;
  QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) override;
  QCoro::Task<int> uploadPhoto(qint64 id, QString filePath) override;

 private:
  /* Shared, not owned alone: running requests hold their own copy and can outlive this object. */
  std::shared_ptr<backend::BackendApi> api_;
};
