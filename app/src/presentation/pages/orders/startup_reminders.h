// The reminders a new dashboard shows once after its first frame, one after the other, each
// a modal dialog only when its own condition holds, and then the unread count for the bell's
// badge. Each reminder keeps its times in the preferences store, so a new dashboard does not
// repeat it before its interval has passed.
#pragma once

#include "presentation/pages/orders/home_dependencies.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class UserPreferencesRepositoryImpl;

class StartupReminders : public std::enable_shared_from_this<StartupReminders> {
 public:
  // `page`: the dashboard; a reminder whose turn comes after it went shows nothing.
  StartupReminders(QWidget* page, HomeDependencies deps, UserPreferencesRepositoryImpl& prefs);

  // Made through std::make_shared: each step keeps the object alive while it waits.
  // The whole sequence; a request that fails without an answer ends it at that step.
  static QCoro::Task<> run(std::shared_ptr<StartupReminders> self);

  QCoro::Task<> showClosedReminder();
  QCoro::Task<> showTimingReminder();
  QCoro::Task<> showMenuAndTimingReminder();
  QCoro::Task<> showHolidayReminder();
  QCoro::Task<> showTipsReminder();
  QCoro::Task<qint64> getNotificationBadgeCount();

  // The public holidays the holiday reminder knows.
  static const QList<QDate>& holidays();

 private:
  bool pageAlive() const { return !page_.isNull(); }
  qint64 now() const { return deps_.nowMillis(); }

  QPointer<QWidget> page_;
  HomeDependencies deps_;
  UserPreferencesRepositoryImpl& prefs_;
};
