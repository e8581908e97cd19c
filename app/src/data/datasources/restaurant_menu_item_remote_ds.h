// The items of one menu category, and an item's photo.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_item_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Writes report success as true and return no item, so a caller that wants to show the stored
// state has to call getRestaurantMenu again.
class RestaurantMenuItemRemoteDS {
 public:
  virtual ~RestaurantMenuItemRemoteDS() = default;
  // The category id comes first and the restaurant id second; both are qint64, so a swap goes
  // unnoticed by the compiler.
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(
      qint64 restaurantMenuId, qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString description, QString name,
                                                      qint64 restaurantMenuId, double price) = 0;
  virtual QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString description, qint64 id, QString name,
                                                      double price) = 0;
  virtual QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) = 0;
  // The category id precedes the item id, unlike the other writes on an existing item, which start
  // from the item alone.
  virtual QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 restaurantMenuId, qint64 id, int indexToSet) = 0;
  virtual QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) = 0;
  // Answers a plain int instead of an ApiResult: 1 for success, 0 for failure, with no error
  // detail.
  virtual QCoro::Task<int> uploadPhoto(qint64 id, QString filePath) = 0;
};
