// One stack of routes inside the main window: pages, and dialog routes (alerts, the wait
// dialog, bottom sheets, pickers) drawn over a barrier. Dialogs are popped like pages; no
// nested event loop is ever run.
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Navigator;
class QAbstractButton;

// The result a route is popped with; awaitable, or observed with then().
class RouteResult {
 public:
  struct State {
    std::optional<QVariant> value;
    std::vector<std::function<void(const QVariant&)>> waiters;
    void complete(const QVariant& v);
  };

  RouteResult() : state_(std::make_shared<State>()) {}
  explicit RouteResult(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static RouteResult completed(const QVariant& v = {});

  bool isDone() const { return state_->value.has_value(); }
  QVariant value() const { return state_->value.value_or(QVariant()); }
  // Calls fn with the result once it is there, unless context has gone by then.
  void then(QObject* context, std::function<void(const QVariant&)> fn) const;

  auto operator co_await() const {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const noexcept { return state->value.has_value(); }
      void await_suspend(std::coroutine_handle<> h) {
        state->waiters.push_back([h](const QVariant&) { h.resume(); });
      }
      QVariant await_resume() const { return state->value.value_or(QVariant()); }
    };
    return Awaiter{state_};
  }

 private:
  std::shared_ptr<State> state_;
};

class Route : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Page, Dialog, BottomSheet };

  Kind kind() const { return kind_; }
  const QString& name() const { return name_; }
  const QVariant& argument() const { return argument_; }
  // The page, or the dialog's content.
  QWidget* content() const { return content_; }
  bool dismissible() const { return dismissible_; }
  Navigator* navigator() const { return navigator_; }

  bool isActive() const;   // on the stack
  bool isCurrent() const;  // the top route
  // A page pushed above this route hides it; a dialog above it does not.
  bool isCoveredByPage() const;

  // The route whose content holds this widget, or null.
  static Route* of(const QWidget* widget);

 signals:
  // The route became current, stopped being current, was covered or uncovered.
  void stateChanged();

 private:
  friend class Navigator;
  Route(Navigator* navigator, Kind kind, QString name, QVariant argument, QWidget* content,
        bool dismissible);

  Navigator* navigator_;
  Kind kind_;
  QString name_;
  QVariant argument_;
  QPointer<QWidget> content_;
  QPointer<QWidget> frame_;  // what the navigator lays out: the page or the barrier overlay
  bool dismissible_;
  bool active_ = false;
  std::shared_ptr<RouteResult::State> result_ = std::make_shared<RouteResult::State>();
  bool lastCurrent_ = false;
  bool lastCovered_ = false;
};

// A route one opened and will close: closing it (or dropping the handle) removes exactly that
// route, wherever it lies on the stack, and does nothing once it has gone.
class OpenRoute {
 public:
  OpenRoute() = default;
  explicit OpenRoute(Route* route) : route_(route) {}
  OpenRoute(OpenRoute&& other) noexcept : route_(std::exchange(other.route_, nullptr)) {}
  OpenRoute& operator=(OpenRoute&& other) noexcept {
    if (this != &other) {
      close();
      route_ = std::exchange(other.route_, nullptr);
    }
    return *this;
  }
  OpenRoute(const OpenRoute&) = delete;
  OpenRoute& operator=(const OpenRoute&) = delete;
  ~OpenRoute() { close(); }

  void close();
  bool isOpen() const;
  Route* route() const { return route_; }

 private:
  QPointer<Route> route_;
};

using RouteBuilder = std::function<QWidget*(const QVariant& argument)>;
using RouteTable = std::vector<std::pair<QString, RouteBuilder>>;

class Navigator : public QWidget {
  Q_OBJECT
 public:
  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  void setRouteTable(RouteTable table) { table_ = std::move(table); }
  const RouteTable& routeTable() const { return table_; }
  // The page the table builds for a name, or null for a name it lacks.
  QWidget* buildNamed(const QString& name, const QVariant& argument) const;

  RouteResult push(QWidget* page, const QString& name = {}, const QVariant& argument = {});
  RouteResult pushNamed(const QString& name, const QVariant& argument = {});
  // Replaces the current route; the replaced one completes with `result`.
  RouteResult pushReplacement(QWidget* page, const QString& name = {}, const QVariant& argument = {},
                              const QVariant& result = {});
  RouteResult pushReplacementNamed(const QString& name, const QVariant& argument = {},
                                   const QVariant& result = {});
  // Pushes, then removes every route below until `keep` answers true (null removes all).
  RouteResult pushAndRemoveUntil(QWidget* page, const QString& name,
                                 const std::function<bool(Route*)>& keep = {}, const QVariant& argument = {});
  RouteResult pushNamedAndRemoveUntil(const QString& name, const std::function<bool(Route*)>& keep = {},
                                      const QVariant& argument = {});

  // A dialog route: `dialog` centred over the barrier. A dismissible one closes on a tap on
  // the barrier and on the back action. A dialog or sheet whose first job is typing (its first
  // stop a field, after read-only fields and switches) opens with the focus in that field.
  RouteResult showDialog(QWidget* dialog, bool dismissible = true, const QString& name = {});
  // A bottom sheet: `sheet` across the bottom, `heightFactor` of the navigator's height
  // (0 uses the sheet's own height). A dialog or sheet whose content has the QColor property
  // "barrierColor" gets a barrier of that colour.
  RouteResult showBottomSheet(QWidget* sheet, bool dismissible = true, double heightFactor = 0,
                              const QString& name = {});

  // Pops the top route with a result; false when nothing was popped (the last route stays).
  bool pop(const QVariant& result = {});
  // The back action: pops unless the top route is a dialog that is not dismissible.
  bool maybePop();
  bool canPop() const { return routes_.size() > 1; }
  // Removes a route wherever it is on the stack.
  void removeRoute(Route* route, const QVariant& result = {});

  int depth() const { return static_cast<int>(routes_.size()); }
  Route* top() const { return routes_.empty() ? nullptr : routes_.back(); }
  QList<Route*> routes() const { return QList<Route*>(routes_.begin(), routes_.end()); }
  QStringList routeNames() const;

  // Runs fn after the next frame has been drawn.
  void addPostFrameCallback(std::function<void()> fn);
  // Callbacks wait for the next frame (tests: a page has settled once they ran).
  bool hasPostFrameCallbacks() const { return !postFrame_.empty(); }
  // Runs fn after the next frame of the navigator that holds `context`, or on the next turn
  // when it has none (a page shown alone); never once `context` has gone.
  static void afterNextFrame(QWidget* context, std::function<void()> fn);

  // The keys of a dialog or sheet: Enter presses the button that has the keyboard focus,
  // else the one marked as its main button; Escape presses the one marked as its cancel
  // button, else closes the route when it is dismissible. A page takes the same keys only
  // when it marks a main button (a form); Escape on any other page is the back action. A
  // field that takes Enter itself (a text of several lines) keeps it, and a marked button
  // that is disabled or hidden is not pressed. Tab and Shift+Tab go round the top route's own
  // fields and buttons in reading order (rows from the top, each row from the left), never to
  // a route under it.
  enum class Key { Enter, Escape };
  static void pressedBy(QAbstractButton* button, Key key);

  // Closes the route (page, dialog or sheet) that holds `widget`, if it is still open.
  static void closeRouteOf(const QWidget* widget);
  // Whether the route that holds `widget` is still on its navigator.
  static bool isRouteOpen(const QWidget* widget);

  // The navigator that holds a widget, or the application's one.
  static Navigator* of(const QWidget* widget);
  static Navigator* root();

 signals:
  void changed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  // Tab and Shift+Tab go through the top route's fields and buttons as they are read.
  bool focusNextPrevChild(bool next) override;
  // Paints of the routes' frames count as frames too: an opaque page covers the navigator,
  // which then gets no paint event of its own.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class Route;
  Route* addRoute(Route::Kind kind, QWidget* content, const QString& name, const QVariant& argument,
                  bool dismissible, double heightFactor = 0);
  void finish(Route* route, const QVariant& result);
  void relayout();
  void runPostFrameCallbacks();

  RouteTable table_;
  std::vector<Route*> routes_;
  std::vector<std::function<void()>> postFrame_;
  bool postFrameQueued_ = false;
};
