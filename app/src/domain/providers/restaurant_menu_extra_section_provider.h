// The extra sections of one menu item and their extra items.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_menu_extra_section_repository.h"

#include <memory>

class RestaurantMenuExtraSectionProvider {
 public:
  RestaurantMenuExtraSectionProvider();
  explicit RestaurantMenuExtraSectionProvider(std::shared_ptr<RestaurantMenuExtraSectionRepository> repository);

  // Each section with its extra items, in the reply's order.
  QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> getRestaurantMenuExtraSection(
      qint64 itemId, qint64 restaurantId);
  // Every operation but the read: true on 200, the body is not read.
  QCoro::Task<ApiResult<bool>> createMenuExtraSection(int active, QString name, int required, qint64 restaurantId,
                                                      qint64 itemId);
  QCoro::Task<ApiResult<bool>> updateMenuExtraSection(int active, qint64 id, QString name, int required);
  QCoro::Task<ApiResult<bool>> setExtraSectionRequired(qint64 id, int required);
  QCoro::Task<ApiResult<bool>> deleteMenuExtraSection(qint64 id);
  QCoro::Task<ApiResult<bool>> createMenuExtraItem(int active, QString name, qint64 sectionId, double price);
  QCoro::Task<ApiResult<bool>> updateMenuExtraItem(int active, qint64 id, QString name, double price);
  QCoro::Task<ApiResult<bool>> deleteMenuExtraItem(qint64 id);

 private:
  std::shared_ptr<RestaurantMenuExtraSectionRepository> repository_;
};
