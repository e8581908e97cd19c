// The logic's entry point and its root view.
#pragma once

#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"

#include <QCoro/QCoroTask>

#include <optional>

class Navigator;
class UserPreferencesRepositoryImpl;

// The root view: the navigator with the named routes, starting at "loading", and the
// application-wide objects above every page.
class MyApp : public AppScope {
  Q_OBJECT
 public:
  // `routes` replaces the named routes (tests); by default every build takes getRutas() over
  // the process's preferences store, which the root view hands to every page it builds.
  explicit MyApp(QWidget* parent = nullptr, std::optional<RouteTable> routes = std::nullopt);
  ~MyApp() override;

  Navigator* navigator() const { return navigator_; }
  static inline const QString kTitle = QStringLiteral("Restaurante Zorp Raduvere");

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void initState();
  void listenNotifications();
  void build();

  Navigator* navigator_;
  UserPreferencesRepositoryImpl& preferences_;
  std::optional<RouteTable> routes_;
};

// Prepares the process-wide services in order, then shows the root view in `host` (the
// engine's view when null). Answers the root view, or null when a step failed.
QCoro::Task<MyApp*> appMain(QWidget* host = nullptr);
