// The first page: decides where the application goes. A newer desktop version or an update
// the backend demands leads to the required-update page, a blocked restaurant to
// "blockeduser"; then the location service and permission (two explanation tabs); finally
// "login" on the first run or without a session, else the stored bottom-bar page. Every exit
// replaces this page, and it navigates at most once.
//
// With a stored session the real-time channel listens from the page's start, so an order sent
// meanwhile waits for the dashboard. When the restaurant's data cannot be read (offline, a
// failure answer, no answer) the checks run again by themselves, 3 s later, backing off to a
// minute, and at once when the channel connects; the reason shows under the spinner.
#pragma once

#include "presentation/utils/shell_services.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class UserPreferencesRepositoryImpl;

class LoadingPage : public QWidget {
  Q_OBJECT
 public:
  explicit LoadingPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  // Tests: the data layer given.
  LoadingPage(UserPreferencesRepositoryImpl& prefs, ShellServices services, QWidget* parent = nullptr);
  ~LoadingPage() override;

  // -1 while the start-up view shows, else the explanation tab shown (0 service, 1 permission).
  int shownTab() const;
  bool configureOffered() const { return configureOffered_; }
  bool navigationScheduled() const { return navigationScheduled_; }
  // Why the start waits (shown under the spinner), or nothing.
  const QString& failureText() const { return failure_; }
  // The checks will run again by themselves.
  bool isReadingAgain() const;
  // Tests: the wait before the checks run again after their `failures`-th failed run in a row.
  void setReadAgainDelay(std::function<int(int failures)> delayMs) { readAgainDelayMs_ = std::move(delayMs); }

  // true: go on to the location step; false: a navigation has been scheduled; nothing: the
  // restaurant's data could not be read (the reason in failureText()).
  QCoro::Task<std::optional<bool>> checkPreviews();
  // 0 or 1: the tab to show (selected); 3: the location step is over and the navigation is
  // scheduled. `forceTab` makes `tabForced` decide instead of the device: 0 or 1 that tab,
  // anything else the end of the step.
  QCoro::Task<int> checkNextTab(bool forceTab = false, int tabForced = 0);

 private:
  void start();
  void runChecks();
  void readAgainLater();
  void runLocationStep(bool forceTab = false, int tabForced = 0);
  void showAnswer(int tab);
  void getRedirect();
  // Schedules, after the next frame, the replacement of this page; only the first call counts.
  void replaceAfterFrame(std::function<QWidget*()> build, const QString& name);
  void replaceNamedAfterFrame(const QString& name);

  QWidget* disclosureGps();
  QWidget* disclosureLocation();
  QWidget* disclosurePage(int icon, const QString& title, const QString& text, const QString& image,
                          QPushButton* left, QPushButton* right);

  QCoro::Task<> omitir();
  QCoro::Task<> siguienteGps();
  QCoro::Task<> configurar();
  QCoro::Task<> siguienteLocation();
  // Reads the device position under the wait dialog and stores it; answers once the dialog is closed.
  QCoro::Task<> storePosition();

  UserPreferencesRepositoryImpl& prefs_;
  ShellServices services_;
  bool configureOffered_ = true;
  bool navigationScheduled_ = false;
  bool previewsTrue_ = false;
  int tabGeneration_ = 0;
  QString versionText_;
  QString failure_;
  int failedChecks_ = 0;
  bool windowsVersionUnanswered_ = false;  // the maker's site gave no answer during this start
  std::function<int(int)> readAgainDelayMs_;

  QStackedLayout* views_ = nullptr;   // 0 the start-up view, 1 the tabs
  QWidget* loader_ = nullptr;
  QTimer* readAgain_ = nullptr;
  QStackedWidget* oTabController_ = nullptr;
  QPushButton* configurar_ = nullptr;
};
