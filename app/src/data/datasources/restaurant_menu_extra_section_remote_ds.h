// The extra sections of one menu item and their extra items.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_menu_extra_section_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Once a section or item exists, its own id is enough to change or delete it. Text is taken by
// value, so an implementation written as a coroutine owns its copy across suspensions.
class RestaurantMenuExtraSectionRemoteDS {
 public:
  virtual ~RestaurantMenuExtraSectionRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> getRestaurantMenuExtraSection(
      qint64 itemId, qint64 restaurantId) = 0;
  // restaurantId comes before itemId here but after it in getRestaurantMenuExtraSection. Both are
  // qint64, so the compiler accepts them swapped.
  virtual QCoro::Task<ApiResult<bool>> createMenuExtraSection(int active, QString name, int required,
                                                              qint64 restaurantId, qint64 itemId) = 0;
  virtual QCoro::Task<ApiResult<bool>> updateMenuExtraSection(int active, qint64 id, QString name, int required) = 0;
  // Changes one flag without resending the name and active state that updateMenuExtraSection
  // needs.
  virtual QCoro::Task<ApiResult<bool>> setExtraSectionRequired(qint64 id, int required) = 0;
  virtual QCoro::Task<ApiResult<bool>> deleteMenuExtraSection(qint64 id) = 0;
  virtual QCoro::Task<ApiResult<bool>> createMenuExtraItem(int active, QString name, qint64 sectionId, double price) = 0;
  virtual QCoro::Task<ApiResult<bool>> updateMenuExtraItem(int active, qint64 id, QString name, double price) = 0;
  virtual QCoro::Task<ApiResult<bool>> deleteMenuExtraItem(qint64 id) = 0;
};
