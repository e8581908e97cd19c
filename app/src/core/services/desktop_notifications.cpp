#include "core/services/desktop_notifications.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>
#endif

namespace {

#if defined(Q_OS_LINUX)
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
#endif

}  // namespace

DesktopNotifications& DesktopNotifications::instance() {
  static DesktopNotifications service;
  return service;
}

QCoro::Task<> DesktopNotifications::initialize(NotificationIdentity identity, TapHandler onTap) {
  identity_ = std::move(identity);
  onTap_ = std::move(onTap);
#if defined(Q_OS_LINUX)
  if (listening_) co_return;
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) co_return;
  // Only the notification service's own signals count: the service name makes the bus check
  // the sender.
  QDBusConnection connection = *bus;
  const bool taps = connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                       SLOT(onActionInvoked(uint, QString)));
  const bool closings = connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                           SLOT(onNotificationClosed(uint, uint)));
  listening_ = taps && closings;
#endif
  co_return;
}

void DesktopNotifications::show(int id, const QString& title, const QString& body) {
  const quint64 before = showsAsked_++;
  ++showsPending_[id];
  async::fireAndForget(showInOrder(id, title, body, before), QStringLiteral("notificación"));
}

QCoro::Task<> DesktopNotifications::showInOrder(int id, QString title, QString body, quint64 before) {
  // A show of the same id still on its way: replace what it shows rather than add another.
  if (showsPending_.value(id) > 1) co_await settleShows(before);
#if defined(Q_OS_LINUX)
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) {
    showAnswered(id, std::nullopt);
    co_return;
  }
  const QString shownBody = co_await bodyFor(*bus, body);
  const QList<uint> current = shown_.value(id);
  const uint replaces = current.isEmpty() ? 0u : current.last();
  QVariantMap hints;
  if (!identity_.appUserModelId.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), identity_.appUserModelId);
  const QDBusMessage message =
      callMessage(QStringLiteral("Notify"), {identity_.appName, replaces, QString(), title, shownBody,
                                             QStringList{kDefaultAction, QString()}, hints, -1});
  const QDBusMessage reply = co_await answerOf(*bus, message);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    showAnswered(id, reply.arguments().constFirst().toUInt());
  } else {
    debugPrint(QStringLiteral("Notificación no mostrada: ") + reply.errorMessage());
    showAnswered(id, std::nullopt);
  }
#else
  (void)title, (void)body;
  showAnswered(id, std::nullopt);
  co_return;
#endif
}

void DesktopNotifications::showAnswered(int id, std::optional<uint> serverId) {
  if (serverId && *serverId != 0) {
    QList<uint>& ids = shown_[id];
    if (!ids.contains(*serverId)) ids.append(*serverId);
  }
  ++showsAnswered_;
  if (--showsPending_[id] <= 0) showsPending_.remove(id);
  auto waiters = std::move(settleWaiters_);
  settleWaiters_.clear();
  for (auto& [target, resume] : waiters) {
    if (showsAnswered_ >= target)
      resume();
    else
      settleWaiters_.emplace_back(target, std::move(resume));
  }
}

QCoro::Task<> DesktopNotifications::settleShows(quint64 target) {
  if (showsAnswered_ >= target) co_return;
  async::Callback<bool> settled([this, target](std::function<void(bool)> done) {
    settleWaiters_.emplace_back(target, [done] { done(true); });
  });
  co_await settled;
}

QCoro::Task<> DesktopNotifications::cancel(int id) {
  co_await settleShows(showsAsked_);
  const QList<uint> ids = shown_.take(id);
  co_await close(ids);
}

QCoro::Task<> DesktopNotifications::cancelAll() {
  co_await settleShows(showsAsked_);
  const QList<uint> ids = shownServerIds();
  shown_.clear();
  co_await close(ids);
}

QCoro::Task<> DesktopNotifications::close(QList<uint> serverIds) {
#if defined(Q_OS_LINUX)
  if (serverIds.isEmpty()) co_return;
  const std::optional<QDBusConnection> bus = sessionBus();
  if (!bus) co_return;
  for (uint serverId : serverIds) {
    const QDBusMessage message = callMessage(QStringLiteral("CloseNotification"), {serverId});
    const QDBusMessage reply = co_await answerOf(*bus, message);
    if (reply.type() == QDBusMessage::ErrorMessage)
      debugPrint(QStringLiteral("Notificación no cerrada: ") + reply.errorMessage());
  }
#else
  (void)serverIds;
  co_return;
#endif
}

QList<uint> DesktopNotifications::shownServerIds() const {
  QList<uint> ids;
  for (const QList<uint>& list : shown_) ids += list;
  return ids;
}

void DesktopNotifications::onActionInvoked(uint serverId, const QString& actionKey) {
  if (actionKey != QLatin1String("default")) return;
  for (const QList<uint>& list : std::as_const(shown_)) {
    if (list.contains(serverId)) {
      // The payload is not attached to the notification, so a tap brings none.
      if (onTap_) onTap_(std::nullopt);
      return;
    }
  }
}

void DesktopNotifications::onNotificationClosed(uint serverId, uint) {
  for (auto it = shown_.begin(); it != shown_.end();) {
    it->removeAll(serverId);
    it = it->isEmpty() ? shown_.erase(it) : std::next(it);
  }
}
