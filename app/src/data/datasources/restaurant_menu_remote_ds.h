// The restaurant's menu categories (the backend's menu headers).
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Creating, updating and deleting a category return it as the backend answers it; switching it on
// or off and moving it return just true.
class RestaurantMenuRemoteDS {
 public:
  virtual ~RestaurantMenuRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(
      int active, QString description, QString name, qint64 restaurantId) = 0;
  // hasMenuItem is supplied by the caller and sent as given; it is not worked out from the
  // category's items.
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(
      int active, QString description, int hasMenuItem, qint64 id, QString name) = 0;
  virtual QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) = 0;
  // Here the restaurant id comes first and the category id second, the reverse of
  // RestaurantMenuItemRemoteDS::getRestaurantMenu.
  virtual QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 restaurantId, qint64 restaurantMenuId,
                                                              int indexToSet) = 0;
  virtual QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) = 0;
};
