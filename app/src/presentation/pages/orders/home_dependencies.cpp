/*
 * Fills each empty dependency with its real counterpart and leaves those a caller has set, so a
 * test can replace one and keep the rest.
 */
#include "presentation/pages/orders/home_dependencies.h"

#include "core/async/backoff.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"

#include <QRandomGenerator>

HomeDependencies HomeDependencies::real() { return HomeDependencies{}.completed(); }

HomeDependencies HomeDependencies::completed() const {
  // Works on a copy; clearNotifications and switchServices may stay empty, and home_alert::silence
  // then does its own clearing.
  HomeDependencies d = *this;
  if (!d.orders) d.orders = std::make_shared<OrderProvider>();
  if (!d.users) d.users = std::make_shared<RestaurantUserProvider>();
  if (!d.notifications) d.notifications = std::make_shared<NotificationsProvider>();
  if (!d.timing) d.timing = [] { return std::make_shared<RestaurantTimingProvider>(); };
  if (!d.nowMillis) d.nowMillis = [] { return UserPreferencesRepositoryImpl::nowMillis(); };
  if (!d.retryDelayMs) d.retryDelayMs = &async::readAgainDelayMs;
  // bounded leaves out its upper end, hence hi + 1: for 1 to 3 it draws from bounded(1, 4).
  if (!d.randomInt) d.randomInt = [](int lo, int hi) { return int(QRandomGenerator::global()->bounded(lo, hi + 1)); };
  return d;
}
