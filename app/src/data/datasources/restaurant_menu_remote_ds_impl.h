/*
 * Declares the backend version of the menu category data source. It implements the abstract
 * interface and keeps one shared BackendApi, through which its methods send their requests.
 */
#pragma once

#include "data/datasources/restaurant_menu_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantMenuRemoteDSImpl : public RestaurantMenuRemoteDS {
 public:
  /* With no argument each instance builds its own BackendApi. The explicit keyword also stops a
     bare shared pointer from turning into a data source by accident. */
  explicit RestaurantMenuRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(int active, QString description, QString name,
                                                               qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(int active, QString description, int hasMenuItem,
                                                               qint64 id, QString name) override;
  QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) override;
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 restaurantId, qint64 restaurantMenuId, int indexToSet) override;
  QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) override;

 private:
  /* Set once in the constructor; the coroutines copy it before they suspend, so a request in
     progress does not rely on this member. */
  std::shared_ptr<backend::BackendApi> api_;
};
