/*
 * Relays the opening hours calls to a shared repository; each coroutine keeps its own reference to
 * it and returns the result untouched.
 */
#include "domain/providers/restaurant_timing_provider.h"

RestaurantTimingProvider::RestaurantTimingProvider() : RestaurantTimingProvider(RestaurantTimingRepository::create()) {}

RestaurantTimingProvider::RestaurantTimingProvider(std::shared_ptr<RestaurantTimingRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> RestaurantTimingProvider::getTimingByRestaurantId(
    qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getTimingByRestaurantId(restaurantId);
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingProvider::getTimingByDayRestaurantId(
    QString day, qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getTimingByDayRestaurantId(day, restaurantId);
}

// Day and times are plain strings passed on without a check, so the caller must supply the format
// and keep opening before closing in the argument list.
QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingProvider::setTimingDay(
    QString day, qint64 restaurantId, QString openingTime, QString closingTime) {
  auto repository = repository_;
  co_return co_await repository->setTimingDay(day, restaurantId, openingTime, closingTime);
}

// Despite the name, this sets the day either way: online travels on as given, so 1 turns the day
// on.
QCoro::Task<ApiResult<bool>> RestaurantTimingProvider::setTimingDayOff(QString day, qint64 restaurantId, int online) {
  auto repository = repository_;
  co_return co_await repository->setTimingDayOff(day, restaurantId, online);
}
