// The open/closed switch. Self-contained: it starts from the stored open flag, shows
// " SIN CONEXION A INTERNET " with a retry button while the internet is unreachable, asks
// before closing, sends the change itself and, once the backend accepted it, shows the state
// the backend now has and calls its host's callback with it.
#pragma once

#include "presentation/utils/shell_services.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QToolButton;
class ToggleSwitch;
class UserPreferencesRepositoryImpl;

class SwitchButtonPage : public QWidget {
  Q_OBJECT
 public:
  SwitchButtonPage(UserPreferencesRepositoryImpl& prefs, std::function<void(bool)> onStatusChanged, QWidget* parent = nullptr);
  // Tests: the data layer and the reachability check given.
  SwitchButtonPage(UserPreferencesRepositoryImpl& prefs, std::function<void(bool)> onStatusChanged, ShellServices services,
                   QWidget* parent = nullptr);

  bool online() const { return online_; }
  enum class View { Checking, Switch, Offline };
  View view() const { return view_; }

  // Draws again: a new reachability check.
  void rebuild();
  // Where the switch and its label sit in the control's box, which is as wide as its widest
  // view (the offline text): at the left (the default) or at the right.
  void setContentAlignment(Qt::Alignment alignment);

 private:
  void build();
  void showView(View v);
  void onToggleRequested(bool value);
  void askDisconnect();
  QCoro::Task<> changeStatus(bool flag);
  QCoro::Task<> checkConnection();
  void saveClosingTime();

  std::function<void(bool)> onStatusChanged_;
  ShellServices services_;
  UserPreferencesRepositoryImpl& prefs_;
  bool online_;
  bool changing_ = false;
  int generation_ = 0;
  View view_ = View::Checking;

  QStackedLayout* stack_ = nullptr;
  QHBoxLayout* onlineRow_ = nullptr;
  QHBoxLayout* offlineRow_ = nullptr;
  QLabel* label_ = nullptr;
  ToggleSwitch* toggle_ = nullptr;
  QToolButton* retry_ = nullptr;
};
