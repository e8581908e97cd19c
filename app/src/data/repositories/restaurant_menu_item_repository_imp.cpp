/*
 * Passes menu item operations to RestaurantMenuItemRemoteDS when backend::whenConnected finds a
 * connection, and otherwise yields the offline value supplied with the call. The changes report a
 * bool and the photo upload an int, so getRestaurantMenu is the way to see the items after a
 * change. Arguments are copied into the lambdas because the methods return before the task has to
 * be finished.
 */
#include "data/repositories/restaurant_menu_item_repository_imp.h"

#include "data/datasources/restaurant_menu_item_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Does not reuse an earlier instance: each call allocates a repository, a data source and a
// NetworkInfo.
std::shared_ptr<RestaurantMenuItemRepository> RestaurantMenuItemRepository::create() {
  return std::make_shared<RestaurantMenuItemRepositoryImpl>(std::make_shared<RestaurantMenuItemRemoteDSImpl>(),
                                                            std::make_shared<NetworkInfo>());
}

RestaurantMenuItemRepositoryImpl::RestaurantMenuItemRepositoryImpl(std::shared_ptr<RestaurantMenuItemRemoteDS> remote,
                                                                   std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// Takes the menu id first and the restaurant id second; the two share a type, so a swap would
// compile.
QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> RestaurantMenuItemRepositoryImpl::getRestaurantMenu(
    qint64 restaurantMenuId, qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantMenuItemModel>>(),
                                [remote = remote_, restaurantMenuId, restaurantId] {
                                  return remote->getRestaurantMenu(restaurantMenuId, restaurantId);
                                });
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::createMenuItem(
    int active, QString description, QString name, qint64 restaurantMenuId, double price) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, description, name, restaurantMenuId, price] {
                                  return remote->createMenuItem(active, description, name, restaurantMenuId, price);
                                });
}

// Has no restaurantMenuId, so this update cannot name another menu for the item. id sits between
// the two strings, unlike in setMenuItemActive, where it comes first.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::updateMenuItem(
    int active, QString description, qint64 id, QString name, double price) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, active, description, id, name, price] {
                                  return remote->updateMenuItem(active, description, id, name, price);
                                });
}

// id and active are both integers and convert implicitly. setMenuItemActive(42, 1) sends id 42
// with active 1, but (1, 42) compiles too and would address item 1.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::setMenuItemActive(qint64 id, int active) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id, active] {
                                  return remote->setMenuItemActive(id, active);
                                });
}

// The parent menu's id comes before the item's id. indexToSet goes on unchanged, without being
// compared with the number of items.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::setOrderRestaurantMenuItem(
    qint64 restaurantMenuId, qint64 id, int indexToSet) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, restaurantMenuId, id, indexToSet] {
                                  return remote->setOrderRestaurantMenuItem(restaurantMenuId, id, indexToSet);
                                });
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::deleteMenuItem(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id] {
                                  return remote->deleteMenuItem(id);
                                });
}

QCoro::Task<int> RestaurantMenuItemRepositoryImpl::uploadPhoto(qint64 id, QString filePath) {
  // The task yields a bare int, so the offline value is the int 0 and carries no failure details,
  // unlike the ApiResult operations. Callers must treat 0 as the offline answer.
  return backend::whenConnected(network_, 0,
                                [remote = remote_, id, filePath] {
                                  // filePath is only a path at this point; the file is not opened
                                  // or checked before the data source gets it.
                                  return remote->uploadPhoto(id, filePath);
                                });
}
