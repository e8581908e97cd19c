#include "core/services/local_notification_service.h"

#include "core/config/app_config.h"

namespace {
QList<int>& ids() {
  static QList<int> list;
  return list;
}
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

QCoro::Task<> LocalNotificationService::init() {
  ids() = QList<int>();
  badgeCount().add(0);
  // The desktop shows no toasts: the notification service is only given its identity
  // ("Comercio Zorp Raduvere", the configured user-model id and activator).
  (void)AppConfig::instance().toastAppId();
  co_return;
}

void LocalNotificationService::updateBadge() { badgeCount().add(badgeCount().value().value_or(0) + 1); }

QCoro::Task<> LocalNotificationService::showBasicNotification(int id, QString, QString, QString) {
  ids().append(id);
  updateBadge();
  co_return;
}

QCoro::Task<> LocalNotificationService::showCriticalNotification(int id, QString title, QString body, QString payload) {
  co_await showBasicNotification(id, title, body, payload);
}

QCoro::Task<> LocalNotificationService::removeNotification(int id) {
  ids().removeOne(id);
  co_return;
}

QCoro::Task<> LocalNotificationService::removeAllNotification() {
  ids().clear();
  co_return;
}
