/*
 * Handles the menus of a restaurant, one level above their items, through RestaurantMenuRemoteDS.
 * Each operation passes backend::whenConnected an offline failure and a lambda with copied
 * arguments, and returns the task it gets. Creating, updating and deleting a header give back a
 * RestaurantMenuModel, while switching a menu on or off and reordering give a bool, so the failure
 * type differs between methods.
 */
#include "data/repositories/restaurant_menu_repository_imp.h"

#include "data/datasources/restaurant_menu_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Wires the concrete data source in one place; the rest of this file uses only the
// RestaurantMenuRemoteDS interface.
std::shared_ptr<RestaurantMenuRepository> RestaurantMenuRepository::create() {
  return std::make_shared<RestaurantMenuRepositoryImpl>(std::make_shared<RestaurantMenuRemoteDSImpl>(),
                                                        std::make_shared<NetworkInfo>());
}

RestaurantMenuRepositoryImpl::RestaurantMenuRepositoryImpl(std::shared_ptr<RestaurantMenuRemoteDS> remote,
                                                           std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// Selects by restaurant alone and returns a list, so the offline failure wraps a QList and not a
// single model.
QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> RestaurantMenuRepositoryImpl::getRestaurantMenu(
    qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<RestaurantMenuModel>>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getRestaurantMenu(restaurantId);
                                });
}

// description comes before name, and both are QString, so swapped texts would compile and be
// stored in each other's place.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::createMenuHeader(
    int active, QString description, QString name, qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantMenuModel>(),
                                [remote = remote_, active, description, name, restaurantId] {
                                  return remote->createMenuHeader(active, description, name, restaurantId);
                                });
}

// hasMenuItem is supplied by the caller and is not worked out here, so it has to be right when the
// call is made. It stands next to id, and an int converts to qint64 silently.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::updateMenuHeader(
    int active, QString description, int hasMenuItem, qint64 id, QString name) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantMenuModel>(),
                                [remote = remote_, active, description, hasMenuItem, id, name] {
                                  return remote->updateMenuHeader(active, description, hasMenuItem, id, name);
                                });
}

// Changes the flag without sending the name, description or hasMenuItem that updateMenuHeader asks
// for.
QCoro::Task<ApiResult<bool>> RestaurantMenuRepositoryImpl::setMenuActive(qint64 id, int active) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, id, active] {
                                  return remote->setMenuActive(id, active);
                                });
}

// restaurantId comes first, then the menu to place. For menu 12 of restaurant 3 at index 0, the
// call is (3, 12, 0). Other menus' positions are not touched by any code here.
QCoro::Task<ApiResult<bool>> RestaurantMenuRepositoryImpl::setOrderRestaurantMenu(
    qint64 restaurantId, qint64 restaurantMenuId, int indexToSet) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, restaurantId, restaurantMenuId, indexToSet] {
                                  return remote->setOrderRestaurantMenu(restaurantId, restaurantMenuId, indexToSet);
                                });
}

// Returns a RestaurantMenuModel in its ApiResult, not a bool, so the failure must use that type as
// well.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::deleteMenuHeader(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantMenuModel>(),
                                [remote = remote_, id] {
                                  return remote->deleteMenuHeader(id);
                                });
}
