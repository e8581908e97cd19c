// The restaurant's menu categories (the backend's menu headers).
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class RestaurantMenuRepository {
 public:
  virtual ~RestaurantMenuRepository() = default;
  // A new RestaurantMenuRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RestaurantMenuRepository> create();

  // Every category, switched off ones included, in the reply's order.
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 restaurantId) = 0;
  // The reply's top level is the new category (not under "data").
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(
      int active, QString description, QString name, qint64 restaurantId) = 0;
  // The reply's top level is the changed category.
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(
      int active, QString description, int hasMenuItem, qint64 id, QString name) = 0;
  // true on 200; the body is not read.
  virtual QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) = 0;
  // indexToSet goes as given. true on 200; the body is not read.
  virtual QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 restaurantId, qint64 restaurantMenuId,
                                                              int indexToSet) = 0;
  // The reply's top level is the deleted category.
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) = 0;
};
