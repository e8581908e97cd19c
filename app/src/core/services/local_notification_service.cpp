/*
 * Keeps the process-wide list of shown ids, the unread count and the stream of tapped payloads,
 * and passes show and cancel requests on to the desktop notifications. Showing records the id and
 * raises the badge before the desktop is asked; removing cancels first and then drops the id.
 * State lives in function-local statics, created on first use.
 */
#include "core/services/local_notification_service.h"

#include "core/config/app_config.h"

namespace {
QList<int>& ids() {
  static QList<int> list;
  return list;
}

DesktopNotifications& notifications() { return DesktopNotifications::instance(); }
}  // namespace

ValueStream<std::optional<QString>>& LocalNotificationService::onNotifications() {
  static ValueStream<std::optional<QString>> stream;
  return stream;
}

ValueStream<int>& LocalNotificationService::badgeCount() {
  static ValueStream<int> stream(0);
  return stream;
}

const QList<int>& LocalNotificationService::notificationIds() { return ids(); }

const NotificationIdentity& LocalNotificationService::settings() { return notifications().identity(); }

QCoro::Task<> LocalNotificationService::init() {
  ids() = QList<int>();
  badgeCount().add(0);
  NotificationIdentity identity;
  identity.appName = QStringLiteral("Comercio Zorp Raduvere");
  identity.appUserModelId = AppConfig::instance().toastAppId();
  identity.activatorGuid = AppConfig::instance().toastActivatorGuid();
  // The handler captures nothing and reaches the stream through its static accessor, so it can
  // outlive this coroutine.
  DesktopNotifications::TapHandler onTap = [](std::optional<QString> payload) { onNotifications().add(payload); };
  co_await notifications().initialize(std::move(identity), std::move(onTap));
}

// Counts up from the latest value: 0, 1, 2. Removing notifications does not lower it; init sets it
// back to 0.
void LocalNotificationService::updateBadge() { badgeCount().add(badgeCount().value().value_or(0) + 1); }

QCoro::Task<> LocalNotificationService::showBasicNotification(int id, QString title, QString body, QString) {
  ids().append(id);
  updateBadge();
  notifications().show(id, title, body);
  co_return;
}

QCoro::Task<> LocalNotificationService::showCriticalNotification(int id, QString title, QString body, QString payload) {
  co_await showBasicNotification(id, title, body, payload);
}

QCoro::Task<> LocalNotificationService::removeNotification(int id) {
  co_await notifications().cancel(id);
  // Runs only once the cancel has finished, so a cancel that throws leaves the id listed.
  ids().removeOne(id);
}

QCoro::Task<> LocalNotificationService::removeAllNotification() {
  co_await notifications().cancelAll();
  ids().clear();
}
