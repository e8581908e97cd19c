// The desktop's notifications on Linux: the freedesktop notification interface on the
// session bus.
#include "core/services/desktop_notifications_backend.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that does not answer must not hold a close for long.
constexpr int kCallTimeoutMs = 5000;
// The action the service sends when the notification itself is clicked.
const QString kDefaultAction = QStringLiteral("default");

// The session bus, or none; says once why there is none.
std::optional<QDBusConnection> sessionBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) return bus;
  static bool told = false;
  if (!told) {
    told = true;
    debugPrint(QStringLiteral("Notificaciones de escritorio no disponibles: ") + bus.lastError().message());
  }
  return std::nullopt;
}

QDBusMessage callMessage(const QString& method, const QVariantList& arguments) {
  QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  m.setArguments(arguments);
  return m;
}

// The answer of a call, on the loop's thread.
QCoro::Task<QDBusMessage> answerOf(QDBusConnection bus, QDBusMessage message) {
  async::Callback<QDBusMessage> answer([bus, message](std::function<void(QDBusMessage)> done) mutable {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [done](QDBusPendingCallWatcher* w) {
      w->deleteLater();
      done(w->reply());
    });
  });
  co_return co_await answer;
}

// The body as the service must receive it. A service with "body-markup" reads the body as
// markup, so outside text is escaped for it; any other shows the body as it is. The summary
// is plain text for every service.
QCoro::Task<QString> bodyFor(QDBusConnection bus, QString body) {
  const QDBusMessage reply = co_await answerOf(bus, callMessage(QStringLiteral("GetCapabilities"), {}));
  const bool plain = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                     !reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
  co_return plain ? body : body.toHtmlEscaped();
}

}  // namespace

namespace notification_backend {

bool listen(DesktopNotifications* receiver) {
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) return false;
  // Only the notification service's own signals count: the service name makes the bus check
  // the sender.
  QDBusConnection connection = *bus;
  const bool taps = connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), receiver,
                                       SLOT(onActionInvoked(uint, QString)));
  const bool closings = connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                                           receiver, SLOT(onNotificationClosed(uint, uint)));
  return taps && closings;
}

QCoro::Task<std::optional<uint>> show(NotificationIdentity identity, uint replaces, QString title, QString body) {
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) co_return std::nullopt;
  const QString shownBody = co_await bodyFor(*bus, body);
  QVariantMap hints;
  if (!identity.appUserModelId.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), identity.appUserModelId);
  const QDBusMessage message =
      callMessage(QStringLiteral("Notify"), {identity.appName, replaces, QString(), title, shownBody,
                                             QStringList{kDefaultAction, QString()}, hints, -1});
  const QDBusMessage reply = co_await answerOf(*bus, message);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
    co_return reply.arguments().constFirst().toUInt();
  debugPrint(QStringLiteral("Notificación no mostrada: ") + reply.errorMessage());
  co_return std::nullopt;
}

QCoro::Task<> close(QList<uint> serverIds) {
  if (serverIds.isEmpty()) co_return;
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) co_return;
  for (uint serverId : serverIds) {
    const QDBusMessage message = callMessage(QStringLiteral("CloseNotification"), {serverId});
    const QDBusMessage reply = co_await answerOf(*bus, message);
    if (reply.type() == QDBusMessage::ErrorMessage)
      debugPrint(QStringLiteral("Notificación no cerrada: ") + reply.errorMessage());
  }
}

}  // namespace notification_backend
