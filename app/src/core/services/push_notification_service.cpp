#include "core/services/push_notification_service.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "data/preferences/user_preferences_repository_impl.h"

BroadcastStream<QString>& PushNotificationService::messagesStream() {
  static BroadcastStream<QString> stream;
  return stream;
}

QCoro::Task<> PushNotificationService::initializeApp() {
  debugPrint(QStringLiteral("Push Notifications no disponible en windows"));
  async::fireAndForget(prefs().setTokenFB(), QStringLiteral("tokenFB"));
  co_return;
}
