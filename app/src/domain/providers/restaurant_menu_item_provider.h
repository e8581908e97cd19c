// The items of one menu category, and an item's photo.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_menu_item_repository.h"

#include <memory>

class RestaurantMenuItemProvider {
 public:
  RestaurantMenuItemProvider();
  explicit RestaurantMenuItemProvider(std::shared_ptr<RestaurantMenuItemRepository> repository);

  // Every item of the category, switched off ones included.
  QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(
      qint64 restaurantMenuId, qint64 restaurantId);
  // true on 200; the body is not read.
  QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString description, QString name, qint64 restaurantMenuId,
                                              double price);
  // Neither the photo nor the category is sent. true on 200.
  QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString description, qint64 id, QString name, double price);
  QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active);
  // indexToSet goes as given.
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 restaurantMenuId, qint64 id, int indexToSet);
  QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id);
  // Multipart PUT of the file at filePath: 1 for status 200, else 0; offline 0.
  // A file that cannot be read fails the task.
  QCoro::Task<int> uploadPhoto(qint64 id, QString filePath);

 private:
  std::shared_ptr<RestaurantMenuItemRepository> repository_;
};
