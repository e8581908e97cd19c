/*
 * Shows, replaces and closes desktop notifications, keeping in shown_ the service ids that belong
 * to each of the application's own ids. A show runs as a detached coroutine; its answer comes back
 * through showAnswered, which records the service id and wakes the waiters that have enough
 * answers. Cancels wait on that count first, since a close needs the service ids. The slots take
 * what the service reports afterwards, taps and closings.
 */
#include "core/services/desktop_notifications.h"

#include "core/async/task_utils.h"
#include "core/services/desktop_notifications_backend.h"

DesktopNotifications& DesktopNotifications::instance() {
  static DesktopNotifications service;
  return service;
}

QCoro::Task<> DesktopNotifications::initialize(NotificationIdentity identity, TapHandler onTap) {
  identity_ = std::move(identity);
  onTap_ = std::move(onTap);
  if (!listening_) listening_ = notification_backend::listen(this);
  co_return;
}

void DesktopNotifications::show(int id, const QString& title, const QString& body) {
  // The number of shows asked for before this one: the third gets 2, and waits for two answers if
  // its id is busy.
  const quint64 before = showsAsked_++;
  ++showsPending_[id];
  async::fireAndForget(showInOrder(id, title, body, before), QStringLiteral("notificación"));
}

QCoro::Task<> DesktopNotifications::showInOrder(int id, QString title, QString body, quint64 before) {
  // A show of the same id still on its way: replace what it shows rather than add another.
  if (showsPending_.value(id) > 1) co_await settleShows(before);
  // Read after the wait, when an earlier answer may have added the id to replace; 0 asks for a new
  // notification.
  const QList<uint> current = shown_.value(id);
  const uint replaces = current.isEmpty() ? 0u : current.last();
  const std::optional<uint> serverId = co_await notification_backend::show(identity_, replaces, title, body);
  showAnswered(id, serverId);
}

void DesktopNotifications::showAnswered(int id, std::optional<uint> serverId) {
  if (serverId && *serverId != 0) {
    QList<uint>& ids = shown_[id];
    if (!ids.contains(*serverId)) ids.append(*serverId);
  }
  ++showsAnswered_;
  if (--showsPending_[id] <= 0) showsPending_.remove(id);
  // Moved out first, because the loop puts the waiters still short of their target back into
  // settleWaiters_.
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
  // The target is fixed at the call: shows asked for during the wait do not raise it.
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

QCoro::Task<> DesktopNotifications::close(QList<uint> serverIds) { co_await notification_backend::close(serverIds); }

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
    // An emptied entry goes too; erase gives the next position, so the loop must not advance
    // again.
    it = it->isEmpty() ? shown_.erase(it) : std::next(it);
  }
}
