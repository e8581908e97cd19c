#include "data/repositories/restaurant_menu_item_repository_imp.h"

#include "data/datasources/restaurant_menu_item_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<RestaurantMenuItemRepository> RestaurantMenuItemRepository::create() {
  return std::make_shared<RestaurantMenuItemRepositoryImpl>(std::make_shared<RestaurantMenuItemRemoteDSImpl>(),
                                                            std::make_shared<NetworkInfo>());
}

RestaurantMenuItemRepositoryImpl::RestaurantMenuItemRepositoryImpl(std::shared_ptr<RestaurantMenuItemRemoteDS> remote,
                                                                   std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> RestaurantMenuItemRepositoryImpl::getRestaurantMenu(
    qint64 restaurantMenuId, qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<RestaurantMenuItemModel>>();
  co_return co_await remote->getRestaurantMenu(restaurantMenuId, restaurantId);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::createMenuItem(
    int active, QString description, QString name, qint64 restaurantMenuId, double price) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->createMenuItem(active, description, name, restaurantMenuId, price);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::updateMenuItem(
    int active, QString description, qint64 id, QString name, double price) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->updateMenuItem(active, description, id, name, price);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::setMenuItemActive(qint64 id, int active) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->setMenuItemActive(id, active);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::setOrderRestaurantMenuItem(
    qint64 restaurantMenuId, qint64 id, int indexToSet) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->setOrderRestaurantMenuItem(restaurantMenuId, id, indexToSet);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemRepositoryImpl::deleteMenuItem(qint64 id) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->deleteMenuItem(id);
}

QCoro::Task<int> RestaurantMenuItemRepositoryImpl::uploadPhoto(qint64 id, QString filePath) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return 0;
  co_return co_await remote->uploadPhoto(id, filePath);
}
