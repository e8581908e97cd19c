#include "data/repositories/restaurant_menu_repository_imp.h"

#include "data/datasources/restaurant_menu_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<RestaurantMenuRepository> RestaurantMenuRepository::create() {
  return std::make_shared<RestaurantMenuRepositoryImpl>(std::make_shared<RestaurantMenuRemoteDSImpl>(),
                                                        std::make_shared<NetworkInfo>());
}

RestaurantMenuRepositoryImpl::RestaurantMenuRepositoryImpl(std::shared_ptr<RestaurantMenuRemoteDS> remote,
                                                           std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> RestaurantMenuRepositoryImpl::getRestaurantMenu(
    qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<RestaurantMenuModel>>();
  co_return co_await remote->getRestaurantMenu(restaurantId);
}

QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::createMenuHeader(
    int active, QString description, QString name, qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantMenuModel>();
  co_return co_await remote->createMenuHeader(active, description, name, restaurantId);
}

QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::updateMenuHeader(
    int active, QString description, int hasMenuItem, qint64 id, QString name) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantMenuModel>();
  co_return co_await remote->updateMenuHeader(active, description, hasMenuItem, id, name);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuRepositoryImpl::setMenuActive(qint64 id, int active) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->setMenuActive(id, active);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuRepositoryImpl::setOrderRestaurantMenu(
    qint64 restaurantId, qint64 restaurantMenuId, int indexToSet) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->setOrderRestaurantMenu(restaurantId, restaurantMenuId, indexToSet);
}

QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRepositoryImpl::deleteMenuHeader(qint64 id) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantMenuModel>();
  co_return co_await remote->deleteMenuHeader(id);
}
