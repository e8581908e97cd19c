// Desktop notifications, the stream of tapped notifications and the unread badge.
#pragma once

#include "core/services/desktop_notifications.h"
#include "core/async/value_stream.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class LocalNotificationService {
 public:
  // Resets the id list and the badge, then sets the desktop's notifications up with the
  // application's identity; a tap adds its payload to onNotifications.
  static QCoro::Task<> init();
  // Shows a notification (not awaited) and raises the badge by one. The payload is not
  // attached to the notification.
  static QCoro::Task<> showBasicNotification(int id = 0, QString title = {}, QString body = {}, QString payload = {});
  // The new-order alert; it looks like the basic one.
  static QCoro::Task<> showCriticalNotification(int id = 0, QString title = {}, QString body = {},
                                                QString payload = {});
  static QCoro::Task<> removeNotification(int id);
  // Closes every notification of the application; the badge stays as it is.
  static QCoro::Task<> removeAllNotification();

  // Tapped notifications' payloads (none when the notification carries none); keeps the latest.
  static ValueStream<std::optional<QString>>& onNotifications();
  // The unread badge; keeps the latest, 0 at first.
  static ValueStream<int>& badgeCount();
  static ValueStream<int>& badgeStream() { return badgeCount(); }
  // The ids shown and not yet removed, in the order shown.
  static const QList<int>& notificationIds();
  // The identity given to the desktop's notifications by init.
  static const NotificationIdentity& settings();

 private:
  static void updateBadge();
};
