// Push messaging. The desktop has none: the service only records the empty push token.
#pragma once

#include "presentation/framework/value_stream.h"

#include <QCoro/QCoroTask>
#include <QString>

class PushNotificationService {
 public:
  static QCoro::Task<> initializeApp();
  static BroadcastStream<QString>& messagesStream();
};
