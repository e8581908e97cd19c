// The platform's notifications for the restaurant's user and city. Those newer than the last
// one seen when the page opened are marked unread; once a list is on screen the first
// notification's id is stored as the last one seen.
#pragma once

#include "domain/models/notifications_model.h"
#include "presentation/pages/profile/profile_parts.h"

#include <QList>
#include <QWidget>

#include <memory>

class NotificationsProvider;
class LazyColumn;
class ReadView;
class UserPreferencesRepositoryImpl;

class NotificationsPage : public QWidget {
  Q_OBJECT
 public:
  explicit NotificationsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<NotificationsProvider> provider = nullptr,
                             QWidget* parent = nullptr);

  void refresh();
  qint64 lastSeenId() const { return lastSeen_; }
  bool isUnread(const NotificationsModel& n) const { return n.id > lastSeen_; }
  ReadView* readView() const { return read_; }
  LazyColumn* list() const { return list_.column; }
  const QList<NotificationsModel>& notifications() const { return notifications_; }

 private:
  void showNotifications(const QList<NotificationsModel>& list);
  void setNotificationBadgeCount(qint64 firstId);

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<NotificationsProvider> provider_;
  qint64 lastSeen_ = 0;
  QList<NotificationsModel> notifications_;
  ReadView* read_ = nullptr;
  profile_ui::LazyCardList list_;
};
