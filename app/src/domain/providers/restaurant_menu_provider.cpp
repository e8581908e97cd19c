/*
 * Hands the pages' category calls to a shared repository and returns its answers without looking
 * into them. Each coroutine copies the shared pointer first and works through that copy alone, so
 * nothing after the wait depends on the provider. Arguments are passed on unchecked.
 */
#include "domain/providers/restaurant_menu_provider.h"

RestaurantMenuProvider::RestaurantMenuProvider() : RestaurantMenuProvider(RestaurantMenuRepository::create()) {}

RestaurantMenuProvider::RestaurantMenuProvider(std::shared_ptr<RestaurantMenuRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> RestaurantMenuProvider::getRestaurantMenu(qint64 restaurantId) {
  // The local shared_ptr keeps the repository alive through the wait; reading repository_ after a
  // suspension could touch a destroyed provider.
  auto repository = repository_;
  co_return co_await repository->getRestaurantMenu(restaurantId);
}

QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuProvider::createMenuHeader(
    int active, QString description, QString name, qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->createMenuHeader(active, description, name, restaurantId);
}

// hasMenuItem is not worked out here: the caller supplies it, and as a second int beside active it
// can be swapped unnoticed.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuProvider::updateMenuHeader(
    int active, QString description, int hasMenuItem, qint64 id, QString name) {
  auto repository = repository_;
  co_return co_await repository->updateMenuHeader(active, description, hasMenuItem, id, name);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuProvider::setMenuActive(qint64 id, int active) {
  auto repository = repository_;
  co_return co_await repository->setMenuActive(id, active);
}

// The restaurant comes first and the category second, both qint64, so the compiler cannot catch a
// mix-up.
QCoro::Task<ApiResult<bool>> RestaurantMenuProvider::setOrderRestaurantMenu(
    qint64 restaurantId, qint64 restaurantMenuId, int indexToSet) {
  auto repository = repository_;
  co_return co_await repository->setOrderRestaurantMenu(restaurantId, restaurantMenuId, indexToSet);
}

QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuProvider::deleteMenuHeader(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteMenuHeader(id);
}
