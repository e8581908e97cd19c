// What the dashboard reaches outside itself: its own providers (each with its own HTTP
// client), the local clock and the random source of the start-up reminders, the clearing of
// the desktop notifications and the open/closed switch's services. Tests hand in fakes.
#pragma once

#include "presentation/utils/shell_services.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class NotificationsProvider;
class OrderProvider;
class RestaurantTimingProvider;
class RestaurantUserProvider;

struct HomeDependencies {
  std::shared_ptr<OrderProvider> orders;
  std::shared_ptr<RestaurantUserProvider> users;
  std::shared_ptr<NotificationsProvider> notifications;
  // The opening-hours reminder makes a provider of its own for its one read.
  std::function<std::shared_ptr<RestaurantTimingProvider>()> timing;
  // Milliseconds since the epoch on the local clock.
  std::function<qint64()> nowMillis;
  // A uniformly drawn whole number from lo to hi, both included.
  std::function<int(int lo, int hi)> randomInt;
  // Replaces the clearing of the desktop notifications.
  std::function<QCoro::Task<>()> clearNotifications;
  // The services of the closed reminder's open/closed switch; the real ones when empty.
  std::optional<ShellServices> switchServices;
  // The wait before the list is read again by itself after its `failures`-th read in a row
  // that gave no list: 3 s, doubling up to a minute.
  std::function<int(int failures)> retryDelayMs;
  // While the real-time channel is down and the list answers, the list is read again this
  // often: a new order is then shown and heard without the channel.
  int channelDownReadMs = 20000;

  // Fresh providers, the system clock, an unseeded general-purpose random source.
  static HomeDependencies real();
  // Fills what is empty with the real thing.
  HomeDependencies completed() const;
};
