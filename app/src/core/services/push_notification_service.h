// Push messaging. The desktop has none: the service only records the empty push token. The
// message handlers are here, but nothing on the desktop ever hands them a message.
#pragma once

#include "core/async/value_stream.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

// A push message: a map of texts and, optionally, the notification it was sent with.
struct PushMessage {
  struct Notification {
    std::optional<QString> title;
    std::optional<QString> body;
  };
  QMap<QString, QString> data;
  std::optional<Notification> notification;
};

class PushNotificationService {
 public:
  static QCoro::Task<> initializeApp();
  static BroadcastStream<QString>& messagesStream();

  // A message that arrived in the background: a new order is shown as the critical
  // notification and the window is asked to come to the front. A "data" entry that is not
  // JSON, or a new order without a usable id, fails the task.
  static QCoro::Task<> checkMessage(PushMessage message);

 private:
  friend struct PushHandlersForTesting;
  // A message that arrived while the application runs.
  static QCoro::Task<> onMessageHandler(PushMessage message);
  // A message whose notification the user opened.
  static QCoro::Task<> onMessageOpenAppHandler(PushMessage message);
  static QCoro::Task<> backgroundHandler(PushMessage message);
};
