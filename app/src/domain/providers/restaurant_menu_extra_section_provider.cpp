/*
 * Forwards reads and edits of a menu item's extras to the repository. The read brings sections
 * with their items nested, while edits address one section or one extra item by its id. Since an
 * edit yields only a bool and nothing is cached here, a page gets the changed data by reading
 * again.
 */
#include "domain/providers/restaurant_menu_extra_section_provider.h"

RestaurantMenuExtraSectionProvider::RestaurantMenuExtraSectionProvider() : RestaurantMenuExtraSectionProvider(RestaurantMenuExtraSectionRepository::create()) {}

RestaurantMenuExtraSectionProvider::RestaurantMenuExtraSectionProvider(std::shared_ptr<RestaurantMenuExtraSectionRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> RestaurantMenuExtraSectionProvider::getRestaurantMenuExtraSection(
    qint64 itemId, qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getRestaurantMenuExtraSection(itemId, restaurantId);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::createMenuExtraSection(
    int active, QString name, int required, qint64 restaurantId, qint64 itemId) {
  auto repository = repository_;
  co_return co_await repository->createMenuExtraSection(active, name, required, restaurantId, itemId);
}

// active comes before id, and int and qint64 convert implicitly, so swapping them would compile;
// the creating call has no id and names the restaurant and the menu item instead.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::updateMenuExtraSection(
    int active, qint64 id, QString name, int required) {
  auto repository = repository_;
  co_return co_await repository->updateMenuExtraSection(active, id, name, required);
}

// Takes just the id and the new value, so a caller can change this setting without having the
// section's name or active state at hand.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::setExtraSectionRequired(qint64 id, int required) {
  auto repository = repository_;
  co_return co_await repository->setExtraSectionRequired(id, required);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::deleteMenuExtraSection(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteMenuExtraSection(id);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::createMenuExtraItem(
    int active, QString name, qint64 sectionId, double price) {
  auto repository = repository_;
  co_return co_await repository->createMenuExtraItem(active, name, sectionId, price);
}

// The id here is the extra item's own, while createMenuExtraItem takes the id of the section that
// receives the item; both are plain qint64.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::updateMenuExtraItem(
    int active, qint64 id, QString name, double price) {
  auto repository = repository_;
  co_return co_await repository->updateMenuExtraItem(active, id, name, price);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionProvider::deleteMenuExtraItem(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteMenuExtraItem(id);
}
