/*
 * Manages extra sections and the items inside them through one data source,
 * RestaurantMenuExtraSectionRemoteDS. Each operation goes through backend::whenConnected, which
 * gets the offline result and a lambda holding the real call. Reading returns sections, while the
 * create, update and delete operations report just a bool inside an ApiResult. A caller that needs
 * the changed data has to query again with getRestaurantMenuExtraSection.
 */
#include "data/repositories/restaurant_menu_extra_section_repository_imp.h"

#include "data/datasources/restaurant_menu_extra_section_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// The result is typed as the interface, so the concrete class and its data source stay out of the
// callers' includes.
std::shared_ptr<RestaurantMenuExtraSectionRepository> RestaurantMenuExtraSectionRepository::create() {
  return std::make_shared<RestaurantMenuExtraSectionRepositoryImpl>(std::make_shared<RestaurantMenuExtraSectionRemoteDSImpl>(),
                                                                    std::make_shared<NetworkInfo>());
}

// Stores the pointers without testing them. A null remote would only show up at the first online
// call, when a lambda dereferences it.
RestaurantMenuExtraSectionRepositoryImpl::RestaurantMenuExtraSectionRepositoryImpl(std::shared_ptr<RestaurantMenuExtraSectionRemoteDS> remote,
                                                                                   std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// itemId comes before restaurantId here, but createMenuExtraSection takes them the other way
// round. Both are qint64, so the compiler does not notice a swap.
QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> RestaurantMenuExtraSectionRepositoryImpl::getRestaurantMenuExtraSection(
    qint64 itemId, qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantMenuExtraSectionModel>>(),
                                [remote = remote_, itemId, restaurantId] {
                                  return remote->getRestaurantMenuExtraSection(itemId, restaurantId);
                                });
}

// Ends with restaurantId and then itemId. For item 7 of restaurant 3, the last two arguments are
// 3, 7, while the query above takes 7, 3.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::createMenuExtraSection(
    int active, QString name, int required, qint64 restaurantId, qint64 itemId) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, name, required, restaurantId, itemId] {
                                  return remote->createMenuExtraSection(active, name, required, restaurantId, itemId);
                                });
}

// Sends neither restaurantId nor itemId, so this call gives the data source no new owner for the
// section.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::updateMenuExtraSection(
    int active, qint64 id, QString name, int required) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, id, name, required] {
                                  return remote->updateMenuExtraSection(active, id, name, required);
                                });
}

// Carries only the id and the flag, so a caller can change it without knowing the section's name
// or active value.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::setExtraSectionRequired(
    qint64 id, int required) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id, required] {
                                  return remote->setExtraSectionRequired(id, required);
                                });
}

QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::deleteMenuExtraSection(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id] {
                                  return remote->deleteMenuExtraSection(id);
                                });
}

// sectionId ties the new item to its section. It sits between name and price, and a qint64 and a
// double convert to each other silently, so keep that order.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::createMenuExtraItem(
    int active, QString name, qint64 sectionId, double price) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, name, sectionId, price] {
                                  return remote->createMenuExtraItem(active, name, sectionId, price);
                                });
}

// Here the id comes before the name, and there is no sectionId: an item's section cannot be given
// through this update.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::updateMenuExtraItem(
    int active, qint64 id, QString name, double price) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, id, name, price] {
                                  return remote->updateMenuExtraItem(active, id, name, price);
                                });
}

// Takes an extra item's id, while deleteMenuExtraSection takes a section's id. Both are plain
// qint64 values, so only the method name keeps them apart.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRepositoryImpl::deleteMenuExtraItem(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id] {
                                  return remote->deleteMenuExtraItem(id);
                                });
}
