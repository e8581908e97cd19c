// The opening hours: one card per weekday with its on/off switch and its hours, and the card
// that closes the business temporarily. The page also brings the stored open flag into line
// with the days the backend holds: the restaurant is open exactly when a day is switched on.
#pragma once

#include "domain/models/restaurant_timing_model.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/utils/shell_services.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class EditSheet;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class ReadView;
class RestaurantTimingProvider;
class SwitchButtonPage;
class TimingDayCard;
class UserPreferencesRepositoryImpl;

class TimingPage : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    std::shared_ptr<RestaurantTimingProvider> timing;
    ShellServices shell;  // what the open/closed switches use
    static Services real();
  };

  explicit TimingPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  TimingPage(UserPreferencesRepositoryImpl& prefs, Services services, QWidget* parent = nullptr);
  ~TimingPage() override;

  // The day flags, by the weekday's name with or without its leading "_"; any other name
  // is never on and setting it changes nothing.
  void setStatusDay(const QString& day, bool value);
  bool getStatusDay(const QString& day) const;
  // The name the cards show: every "_" removed.
  static QString getDay(const QString& day);
  // The stripe of a day card: a colour per working weekday, grey for any other name (every
  // day off among them).
  static QColor getColorfromDay(const QString& day);
  // Open exactly when a day's name does not begin with "_"; days without a name do not count.
  static bool derivedOpen(const QList<RestaurantTimingModel>& days);
  // The save rule: positions in the 24 hourly times; a time not among them is at -1.
  static bool closingBeforeOpening(const QString& opening, const QString& closing);

  // Reads the days again.
  void refresh();
  const QList<RestaurantTimingModel>& timings() const { return timings_; }
  bool status() const { return status_; }
  ReadView* readView() const { return read_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void showDays(const QList<RestaurantTimingModel>& days);
  void setStatus(bool value);
  void replaceClosingSwitch();
  void alignClosingSwitch();
  void onDaySwitched(const RestaurantTimingModel& day, bool value);
  QCoro::Task<> switchDay(QString day, bool value);
  void askToOpen();
  void editHours(const RestaurantTimingModel& day);
  QCoro::Task<> saveHours(QPointer<EditSheet> sheet, QString day, QString opening, QString closing);

  UserPreferencesRepositoryImpl& prefs_;
  Services services_;
  QList<RestaurantTimingModel> timings_;
  bool status_ = false;
  std::array<bool, 7> dayOnline_{};
  QString openingEdit_ = QStringLiteral("00:00:00");
  QString closingEdit_ = QStringLiteral("00:00:00");

  QWidget* content_ = nullptr;
  ReadView* read_ = nullptr;
  profile_ui::CardList list_;  // the empty view or the days
  QVBoxLayout* cards_ = nullptr;
  QList<TimingDayCard*> dayCards_;
  QWidget* closingCard_ = nullptr;
  QBoxLayout* closingTop_ = nullptr;
  bool closingUnder_ = false;  // the closing switch under its card's title (a narrow window)
  QVBoxLayout* closingSwitchHolder_ = nullptr;
  QPointer<SwitchButtonPage> closingSwitch_;
};
