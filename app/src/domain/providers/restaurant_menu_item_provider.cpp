/*
 * Passes menu item calls from the pages to a shared repository and hands its results back
 * unchanged. Each call is a coroutine that takes its own reference to the repository before its
 * first wait, then awaits that reference and never the member. No state is kept between calls, so
 * they need no order among themselves.
 */
#include "domain/providers/restaurant_menu_item_provider.h"

// Delegates to the constructor below, so both ways of building end with the same single member
// set.
RestaurantMenuItemProvider::RestaurantMenuItemProvider() : RestaurantMenuItemProvider(RestaurantMenuItemRepository::create()) {}

RestaurantMenuItemProvider::RestaurantMenuItemProvider(std::shared_ptr<RestaurantMenuItemRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> RestaurantMenuItemProvider::getRestaurantMenu(
    qint64 restaurantMenuId, qint64 restaurantId) {
  // Must stay ahead of the co_await: once the coroutine is suspended, this may dangle, while
  // locals and by-value parameters live on in the frame.
  auto repository = repository_;
  co_return co_await repository->getRestaurantMenu(restaurantMenuId, restaurantId);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemProvider::createMenuItem(
    int active, QString description, QString name, qint64 restaurantMenuId, double price) {
  auto repository = repository_;
  co_return co_await repository->createMenuItem(active, description, name, restaurantMenuId, price);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemProvider::updateMenuItem(
    int active, QString description, qint64 id, QString name, double price) {
  auto repository = repository_;
  co_return co_await repository->updateMenuItem(active, description, id, name, price);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemProvider::setMenuItemActive(qint64 id, int active) {
  auto repository = repository_;
  co_return co_await repository->setMenuItemActive(id, active);
}

// Three integers in a row: a swapped pair still compiles, so keep the category first, the item
// second.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemProvider::setOrderRestaurantMenuItem(
    qint64 restaurantMenuId, qint64 id, int indexToSet) {
  auto repository = repository_;
  co_return co_await repository->setOrderRestaurantMenuItem(restaurantMenuId, id, indexToSet);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuItemProvider::deleteMenuItem(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteMenuItem(id);
}

// An exception from the awaited task is rethrown here, so an unreadable file reaches the caller as
// an exception and not as 0.
QCoro::Task<int> RestaurantMenuItemProvider::uploadPhoto(qint64 id, QString filePath) {
  auto repository = repository_;
  co_return co_await repository->uploadPhoto(id, filePath);
}
