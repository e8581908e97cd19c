/*
 * Relays calls about a category's availability to a shared repository, each coroutine holding its
 * own reference while it waits. Results, failures included, return as the repository gave them.
 */
#include "domain/providers/restaurant_menu_schedules_provider.h"

RestaurantMenuSchedulesProvider::RestaurantMenuSchedulesProvider() : RestaurantMenuSchedulesProvider(RestaurantMenuSchedulesRepository::create()) {}

RestaurantMenuSchedulesProvider::RestaurantMenuSchedulesProvider(std::shared_ptr<RestaurantMenuSchedulesRepository> repository) : repository_(std::move(repository)) {}

// The restaurant precedes the category here, the reverse of
// RestaurantMenuItemProvider::getRestaurantMenu; both are qint64, so a wrong order compiles.
QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> RestaurantMenuSchedulesProvider::getTimingByRestaurantMenuId(
    qint64 restaurantId, qint64 restaurantMenuId) {
  auto repository = repository_;
  co_return co_await repository->getTimingByRestaurantMenuId(restaurantId, restaurantMenuId);
}

// An empty day is passed on as nullopt and not replaced by a text, since that is what marks a
// whole-week schedule. The start and end texts are not compared or reformatted.
QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> RestaurantMenuSchedulesProvider::setTimingDay(
    qint64 id, std::optional<QString> day, qint64 restaurantId, qint64 restaurantMenuId, QString avaibleAt,
    QString avaibleTo, int active) {
  auto repository = repository_;
  co_return co_await repository->setTimingDay(id, day, restaurantId, restaurantMenuId, avaibleAt, avaibleTo, active);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesProvider::setTimingDayOnOff(qint64 id, int active) {
  auto repository = repository_;
  co_return co_await repository->setTimingDayOnOff(id, active);
}

QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesProvider::deleteTiming(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteTiming(id);
}
