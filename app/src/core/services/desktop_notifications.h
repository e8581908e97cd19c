// The desktop's own notification service, as LocalNotificationService uses it. On Linux it is
// the freedesktop notification interface on the session bus; elsewhere nothing is shown.
//
// Where no service answers (no session bus, no notification server, a server that fails),
// every call still completes: the failure is printed and nothing else happens.
#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Who shows the notifications. The user-model id and the activator identify the application's
// toasts on Windows; on Linux the user-model id names the desktop entry.
struct NotificationIdentity {
  QString appName;
  QString appUserModelId;
  QString activatorGuid;
};

class DesktopNotifications : public QObject {
  Q_OBJECT
 public:
  using TapHandler = std::function<void(std::optional<QString> payload)>;

  static DesktopNotifications& instance();

  // Takes the identity and the tap handler; listens to the service's taps and closings.
  QCoro::Task<> initialize(NotificationIdentity identity, TapHandler onTap);
  const NotificationIdentity& identity() const { return identity_; }

  // Starts showing a notification under `id`; one still shown under the same id is replaced.
  void show(int id, const QString& title, const QString& body);
  // Close what is shown under `id`, or everything this application shows; they complete once
  // the service has answered (or failed), after the shows already started.
  QCoro::Task<> cancel(int id);
  QCoro::Task<> cancelAll();

  // The service's ids of the notifications shown and not yet closed.
  QList<uint> shownServerIds() const;

 private slots:
  void onActionInvoked(uint serverId, const QString& actionKey);
  void onNotificationClosed(uint serverId, uint reason);

 private:
  DesktopNotifications() = default;
  QCoro::Task<> showInOrder(int id, QString title, QString body, quint64 before);
  // Waits until the first `count` shows asked for have their answer, so that a close or a
  // replacement knows the service's id of what it closes or replaces.
  QCoro::Task<> settleShows(quint64 count);
  QCoro::Task<> close(QList<uint> serverIds);
  void showAnswered(int id, std::optional<uint> serverId);

  NotificationIdentity identity_;
  TapHandler onTap_;
  bool listening_ = false;
  // Our id -> the service's ids shown under it (more than one when two shows crossed).
  QHash<int, QList<uint>> shown_;
  quint64 showsAsked_ = 0;
  QHash<int, int> showsPending_;  // per id, shows asked for and not yet answered
  quint64 showsAnswered_ = 0;
  std::vector<std::pair<quint64, std::function<void()>>> settleWaiters_;
};
