// Desktop notifications, the stream of tapped notifications and the unread badge.
#pragma once

#include "presentation/framework/value_stream.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class LocalNotificationService {
 public:
  static QCoro::Task<> init();
  static QCoro::Task<> showBasicNotification(int id = 0, QString title = {}, QString body = {}, QString payload = {});
  static QCoro::Task<> showCriticalNotification(int id = 0, QString title = {}, QString body = {},
                                                QString payload = {});
  static QCoro::Task<> removeNotification(int id);
  static QCoro::Task<> removeAllNotification();

  // Tapped notifications' payloads; keeps the latest.
  static ValueStream<std::optional<QString>>& onNotifications();
  // The unread badge; keeps the latest, 0 at first.
  static ValueStream<int>& badgeCount();
  static ValueStream<int>& badgeStream() { return badgeCount(); }
  static const QList<int>& notificationIds();

 private:
  static void updateBadge();
};
