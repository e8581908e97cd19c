// The restaurant's menu categories (the backend's menu headers).
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_menu_repository.h"

#include <memory>

class RestaurantMenuProvider {
 public:
  RestaurantMenuProvider();
  explicit RestaurantMenuProvider(std::shared_ptr<RestaurantMenuRepository> repository);

  // Every category, switched off ones included, in the reply's order.
  QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 restaurantId);
  // The reply's top level is the new category (not under "data").
  QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(int active, QString description, QString name,
                                                               qint64 restaurantId);
  // The reply's top level is the changed category.
  QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(int active, QString description, int hasMenuItem,
                                                               qint64 id, QString name);
  // true on 200; the body is not read.
  QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active);
  // indexToSet goes as given. true on 200; the body is not read.
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 restaurantId, qint64 restaurantMenuId, int indexToSet);
  // The reply's top level is the deleted category.
  QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id);

 private:
  std::shared_ptr<RestaurantMenuRepository> repository_;
};
