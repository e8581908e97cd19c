// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_menu_extra_section_remote_ds.h"
#include "domain/repositories/restaurant_menu_extra_section_repository.h"

#include <memory>

// Covers two levels, sections and the items in them, with one data source and one network check
// object. The integer flags active and required are forwarded unchanged.
class RestaurantMenuExtraSectionRepositoryImpl : public RestaurantMenuExtraSectionRepository {
 public:
  RestaurantMenuExtraSectionRepositoryImpl(std::shared_ptr<RestaurantMenuExtraSectionRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  // The only operation here that returns data; the others answer with a bool.
  QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> getRestaurantMenuExtraSection(
      qint64 itemId, qint64 restaurantId) override;
  QCoro::Task<ApiResult<bool>> createMenuExtraSection(int active, QString name, int required, qint64 restaurantId,
                                                      qint64 itemId) override;
  QCoro::Task<ApiResult<bool>> updateMenuExtraSection(int active, qint64 id, QString name, int required) override;
  // Narrower than updateMenuExtraSection, which also needs active and name.
  QCoro::Task<ApiResult<bool>> setExtraSectionRequired(qint64 id, int required) override;
  QCoro::Task<ApiResult<bool>> deleteMenuExtraSection(qint64 id) override;
  // The third argument is the id of the parent section, not of the item.
  QCoro::Task<ApiResult<bool>> createMenuExtraItem(int active, QString name, qint64 sectionId, double price) override;
  QCoro::Task<ApiResult<bool>> updateMenuExtraItem(int active, qint64 id, QString name, double price) override;
  QCoro::Task<ApiResult<bool>> deleteMenuExtraItem(qint64 id) override;

 private:
  // Used for section calls and item calls alike; each lambda takes its own shared reference.
  std::shared_ptr<RestaurantMenuExtraSectionRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
