// The items of one menu category, and an item's photo.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_item_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class RestaurantMenuItemRepository {
 public:
  virtual ~RestaurantMenuItemRepository() = default;
  // A new RestaurantMenuItemRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RestaurantMenuItemRepository> create();

  // Every item of the category, switched off ones included.
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(
      qint64 restaurantMenuId, qint64 restaurantId) = 0;
  // true on 200; the body is not read.
  virtual QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString description, QString name,
                                                      qint64 restaurantMenuId, double price) = 0;
  // Neither the photo nor the category is sent. true on 200.
  virtual QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString description, qint64 id, QString name,
                                                      double price) = 0;
  virtual QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) = 0;
  // indexToSet goes as given.
  virtual QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 restaurantMenuId, qint64 id, int indexToSet) = 0;
  virtual QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) = 0;
  // Multipart PUT of the file at filePath: 1 for status 200, else 0; offline 0.
  // A file that cannot be read fails the task.
  virtual QCoro::Task<int> uploadPhoto(qint64 id, QString filePath) = 0;
};
