#include "presentation/framework/navigator.h"

#include "core/debug_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

const char kRouteProperty[] = "navigatorRoute";
const char kKeyProperty[] = "navigatorKey";  // the key that presses a route's button
Navigator* rootNavigator = nullptr;

// The shown, enabled button of `content` marked for `key`.
QAbstractButton* markedButton(const QWidget* content, Navigator::Key key) {
  for (QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
    const QVariant k = b->property(kKeyProperty);
    if (k.isValid() && k.toInt() == int(key) && b->isVisibleTo(content) && b->isEnabled()) return b;
  }
  return nullptr;
}

// The button Enter or Escape presses in `content`: for Enter the button that has the keyboard
// focus, else the main one; for Escape the cancel one. A page without a main button (the
// login page) takes no Enter at all.
QAbstractButton* keyTarget(const QWidget* content, bool enter, bool page) {
  QAbstractButton* marked = markedButton(content, enter ? Navigator::Key::Enter : Navigator::Key::Escape);
  if (enter && (marked || !page)) {
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focused && content->isAncestorOf(focused)) return focused;
  }
  return marked;
}

// What Tab stops at in `content`: its shown, enabled widgets that take the focus from the
// keyboard, in reading order: rows from the top (a widget whose middle lies within a row's
// height is on that row), each row from the left. A list or scroll area that holds stops of
// its own is no stop itself.
QList<QWidget*> tabStops(const QWidget* content) {
  QList<QWidget*> candidates;
  for (QWidget* w : content->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
      candidates << w;
  QList<QWidget*> stops;
  for (QWidget* w : candidates)
    if (std::none_of(candidates.cbegin(), candidates.cend(), [w](const QWidget* o) { return o != w && w->isAncestorOf(o); }))
      stops << w;
  const auto placeOf = [content](const QWidget* w) { return QRect(w->mapTo(content, QPoint(0, 0)), w->size()); };
  std::stable_sort(stops.begin(), stops.end(),
                   [&](const QWidget* a, const QWidget* b) { return placeOf(a).top() < placeOf(b).top(); });
  QList<QWidget*> ordered;
  for (qsizetype i = 0; i < stops.size();) {
    const QRect first = placeOf(stops[i]);
    qsizetype end = i + 1;
    while (end < stops.size() && placeOf(stops[end]).center().y() <= first.bottom()) ++end;
    QList<QWidget*> row = stops.mid(i, end - i);
    std::stable_sort(row.begin(), row.end(),
                     [&](const QWidget* a, const QWidget* b) { return placeOf(a).left() < placeOf(b).left(); });
    ordered << row;
    i = end;
  }
  return ordered;
}

// Moves the focus to the next (or previous) tab stop of `content` after the focused widget.
void focusNextStop(QWidget* content, bool next) {
  const QList<QWidget*> stops = tabStops(content);
  if (stops.isEmpty()) return;
  qsizetype at = -1;
  for (QWidget* f = QApplication::focusWidget(); f && at < 0 && f != content; f = f->parentWidget())
    at = stops.indexOf(f);
  const qsizetype n = stops.size();
  const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  QWidget* target = stops[to];
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  for (QWidget* p = target->parentWidget(); p && p != content; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(target);
}

// A field that takes text, and whether it can be typed into.
bool isTextField(const QWidget* w, bool* editable) {
  if (auto* line = qobject_cast<const QLineEdit*>(w))
    *editable = !line->isReadOnly();
  else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
    *editable = !plain->isReadOnly();
  else if (auto* rich = qobject_cast<const QTextEdit*>(w))
    *editable = !rich->isReadOnly();
  else
    return false;
  return true;
}

// A dialog or sheet whose first job is typing opens with the focus in its first field, unless
// it put the focus somewhere itself: read-only fields and switches (settings that have a value
// already) may come before that field, an action or a choice may not.
void focusFirstField(QWidget* content) {
  const QWidget* focused = QApplication::focusWidget();
  if (!content || (focused && focused != content && content->isAncestorOf(focused))) return;
  if (QLayout* layout = content->layout()) layout->activate();
  for (QWidget* stop : tabStops(content)) {
    bool editable = false;
    if (isTextField(stop, &editable)) {
      if (!editable) continue;
      stop->setFocus(Qt::OtherFocusReason);
      return;
    }
    auto* toggle = qobject_cast<QAbstractButton*>(stop);
    if (!toggle || !toggle->isCheckable()) return;
  }
}

// The barrier under a dialog route, holding the dialog's content.
class BarrierOverlay : public QWidget {
 public:
  BarrierOverlay(Route::Kind kind, QWidget* content, double heightFactor, std::function<void()> onBarrierTap)
      : kind_(kind), content_(content), heightFactor_(heightFactor), onBarrierTap_(std::move(onBarrierTap)) {
    content->setParent(this);
    content->show();
  }

  void placeContent() {
    if (!content_) return;
    const QSize avail = size();
    if (kind_ == Route::Kind::BottomSheet) {
      int h = heightFactor_ > 0 ? int(avail.height() * heightFactor_) : content_->sizeHint().height();
      h = std::clamp(h, 0, avail.height());
      content_->setGeometry(0, avail.height() - h, avail.width(), h);
    } else {
      QSize hint = content_->sizeHint().expandedTo(content_->minimumSizeHint());
      const int maxW = std::max(0, avail.width() - 80);
      const int maxH = std::max(0, avail.height() - 48);
      int w = std::min(std::max(hint.width(), 280), maxW);
      int h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : hint.height();
      h = std::min(h, maxH);
      content_->setGeometry((avail.width() - w) / 2, (avail.height() - h) / 2, w, h);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A route's content may ask for a barrier of its own colour (property "barrierColor").
    const QVariant own = content_ ? content_->property("barrierColor") : QVariant();
    QPainter(this).fillRect(rect(), own.isValid() ? own.value<QColor>() : QColor(0, 0, 0, 138));
  }
  void resizeEvent(QResizeEvent*) override { placeContent(); }
  void mousePressEvent(QMouseEvent* e) override {
    if (content_ && !content_->geometry().contains(e->position().toPoint()) && onBarrierTap_) onBarrierTap_();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) placeContent();
    return QWidget::event(e);
  }
  // What the focused widget left of a key comes here on its way to the navigator.
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (content_ && (enter || e->key() == Qt::Key_Escape)) {
      if (QAbstractButton* target = keyTarget(content_, enter, false)) {
        target->click();
        return;
      }
    }
    QWidget::keyPressEvent(e);
  }
  void childEvent(QChildEvent* e) override { QWidget::childEvent(e); }
  // Tab and Shift+Tab go round the dialog's own fields and buttons, never on to the page
  // under the barrier.
  bool focusNextPrevChild(bool next) override {
    if (!content_) return QWidget::focusNextPrevChild(next);
    focusNextStop(content_, next);
    return true;
  }

 private:
  Route::Kind kind_;
  QPointer<QWidget> content_;
  double heightFactor_;
  std::function<void()> onBarrierTap_;
};

}  // namespace

void RouteResult::State::complete(const QVariant& v) {
  if (value) return;
  value = v;
  auto pending = std::move(waiters);
  waiters.clear();
  for (auto& w : pending) w(v);
}

RouteResult RouteResult::completed(const QVariant& v) {
  RouteResult r;
  r.state_->complete(v);
  return r;
}

void RouteResult::then(QObject* context, std::function<void(const QVariant&)> fn) const {
  QPointer<QObject> guard(context);
  auto call = [guard, hasContext = context != nullptr, fn = std::move(fn)](const QVariant& v) {
    if (hasContext && !guard) return;
    fn(v);
  };
  if (state_->value)
    call(*state_->value);
  else
    state_->waiters.push_back(std::move(call));
}

Route::Route(Navigator* navigator, Kind kind, QString name, QVariant argument, QWidget* content, bool dismissible)
    : QObject(navigator), navigator_(navigator), kind_(kind), name_(std::move(name)),
      argument_(std::move(argument)), content_(content), dismissible_(dismissible) {}

bool Route::isActive() const { return active_; }

bool Route::isCurrent() const { return active_ && navigator_->top() == this; }

bool Route::isCoveredByPage() const {
  if (!active_) return false;
  const auto& routes = navigator_->routes_;
  auto it = std::find(routes.begin(), routes.end(), this);
  return std::any_of(it + 1, routes.end(), [](Route* r) { return r->kind() == Kind::Page; });
}

Route* Route::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kRouteProperty);
    if (v.isValid()) return static_cast<Route*>(v.value<QObject*>());
  }
  return nullptr;
}

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  if (!rootNavigator) rootNavigator = this;
}

Navigator::~Navigator() {
  if (rootNavigator == this) rootNavigator = nullptr;
  // Pending results never complete once the navigator is gone: their waiters may belong to
  // pages that are being destroyed with it.
  for (Route* r : routes_) r->active_ = false;
}

Navigator* Navigator::root() { return rootNavigator; }

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) return nav;
  return rootNavigator;
}

QWidget* Navigator::buildNamed(const QString& name, const QVariant& argument) const {
  for (const auto& [routeName, builder] : table_)
    if (routeName == name) return builder(argument);
  return nullptr;
}

QStringList Navigator::routeNames() const {
  QStringList names;
  for (Route* r : routes_) names << r->name();
  return names;
}

Route* Navigator::addRoute(Route::Kind kind, QWidget* content, const QString& name, const QVariant& argument,
                           bool dismissible, double heightFactor) {
  auto* route = new Route(this, kind, name, argument, content, dismissible);
  content->setProperty(kRouteProperty, QVariant::fromValue<QObject*>(route));
  if (kind == Route::Kind::Page) {
    content->setParent(this);
    route->frame_ = content;
  } else {
    QPointer<Route> guard(route);
    auto* overlay = new BarrierOverlay(kind, content, heightFactor, [this, guard] {
      if (guard && guard->dismissible()) removeRoute(guard);
    });
    overlay->setParent(this);
    route->frame_ = overlay;
  }
  route->frame_->installEventFilter(this);
  route->active_ = true;
  routes_.push_back(route);
  relayout();
  return route;
}

RouteResult Navigator::push(QWidget* page, const QString& name, const QVariant& argument) {
  if (!page) return RouteResult::completed();
  Route* r = addRoute(Route::Kind::Page, page, name, argument, true);
  return RouteResult(r->result_);
}

RouteResult Navigator::pushNamed(const QString& name, const QVariant& argument) {
  QWidget* page = buildNamed(name, argument);
  if (!page) {
    debugPrint(QStringLiteral("Ruta no encontrada: ") + name);
    return RouteResult::completed();
  }
  return push(page, name, argument);
}

RouteResult Navigator::pushReplacement(QWidget* page, const QString& name, const QVariant& argument,
                                       const QVariant& result) {
  if (!page) return RouteResult::completed();
  Route* old = top();
  RouteResult r = push(page, name, argument);
  if (old) removeRoute(old, result);
  return r;
}

RouteResult Navigator::pushReplacementNamed(const QString& name, const QVariant& argument, const QVariant& result) {
  QWidget* page = buildNamed(name, argument);
  if (!page) {
    debugPrint(QStringLiteral("Ruta no encontrada: ") + name);
    return RouteResult::completed();
  }
  return pushReplacement(page, name, argument, result);
}

RouteResult Navigator::pushAndRemoveUntil(QWidget* page, const QString& name, const std::function<bool(Route*)>& keep,
                                          const QVariant& argument) {
  if (!page) return RouteResult::completed();
  std::vector<Route*> below = routes_;
  RouteResult r = push(page, name, argument);
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (keep && keep(*it)) break;
    removeRoute(*it);
  }
  return r;
}

RouteResult Navigator::pushNamedAndRemoveUntil(const QString& name, const std::function<bool(Route*)>& keep,
                                               const QVariant& argument) {
  QWidget* page = buildNamed(name, argument);
  if (!page) {
    debugPrint(QStringLiteral("Ruta no encontrada: ") + name);
    return RouteResult::completed();
  }
  return pushAndRemoveUntil(page, name, keep, argument);
}

RouteResult Navigator::showDialog(QWidget* dialog, bool dismissible, const QString& name) {
  if (!dialog) return RouteResult::completed();
  Route* r = addRoute(Route::Kind::Dialog, dialog, name, {}, dismissible);
  if (r->isCurrent()) focusFirstField(dialog);
  return RouteResult(r->result_);
}

RouteResult Navigator::showBottomSheet(QWidget* sheet, bool dismissible, double heightFactor, const QString& name) {
  if (!sheet) return RouteResult::completed();
  Route* r = addRoute(Route::Kind::BottomSheet, sheet, name, {}, dismissible, heightFactor);
  if (r->isCurrent()) focusFirstField(sheet);
  return RouteResult(r->result_);
}

bool Navigator::pop(const QVariant& result) {
  if (!canPop()) return false;
  removeRoute(top(), result);
  return true;
}

bool Navigator::maybePop() {
  Route* t = top();
  if (!t) return false;
  if (t->kind() != Route::Kind::Page && !t->dismissible()) return false;
  return pop();
}

void Navigator::removeRoute(Route* route, const QVariant& result) {
  auto it = std::find(routes_.begin(), routes_.end(), route);
  if (it == routes_.end()) return;
  routes_.erase(it);
  finish(route, result);
  relayout();
}

void Navigator::finish(Route* route, const QVariant& result) {
  route->active_ = false;
  if (route->frame_) {
    route->frame_->hide();
    route->frame_->deleteLater();
  }
  auto state = route->result_;
  emit route->stateChanged();
  route->deleteLater();
  // The popper's caller sees the result on a later turn, after the pop has finished.
  QTimer::singleShot(0, this, [state, result] { state->complete(result); });
}

void Navigator::relayout() {
  // Everything from the topmost page upwards is shown; pages below it are hidden.
  int firstShown = 0;
  for (int i = int(routes_.size()) - 1; i >= 0; --i)
    if (routes_[i]->kind() == Route::Kind::Page) {
      firstShown = i;
      break;
    }
  for (int i = 0; i < int(routes_.size()); ++i) {
    QWidget* frame = routes_[i]->frame_;
    if (!frame) continue;
    frame->setGeometry(rect());
    if (i >= firstShown) {
      frame->show();
      frame->raise();
    } else {
      frame->hide();
    }
  }
  if (Route* t = top()) {
    if (t->content_) {
      QWidget* focusTarget = t->content_->focusProxy() ? t->content_->focusProxy() : t->content_.data();
      if (!focusTarget->hasFocus() && !t->content_->isAncestorOf(QApplication::focusWidget()))
        focusTarget->setFocus(Qt::OtherFocusReason);
    }
  }
  for (Route* r : routes_) {
    const bool current = r->isCurrent();
    const bool covered = r->isCoveredByPage();
    if (current != r->lastCurrent_ || covered != r->lastCovered_) {
      r->lastCurrent_ = current;
      r->lastCovered_ = covered;
      emit r->stateChanged();
    }
  }
  update();
  emit changed();
}

void Navigator::resizeEvent(QResizeEvent*) {
  for (Route* r : routes_)
    if (r->frame_) r->frame_->setGeometry(rect());
  // A menu or a drop-down's list opened from a page would stay where the old layout had put
  // its button, maybe past the window's new edge: it closes, as a click elsewhere closes it.
  for (int i = 0; i < 8; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !popup->parentWidget() || !isAncestorOf(popup->parentWidget())) break;
    popup->close();
  }
}

void Navigator::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Qt::white);
  if (!postFrame_.empty() && !postFrameQueued_) {
    postFrameQueued_ = true;
    QTimer::singleShot(0, this, [this] { runPostFrameCallbacks(); });
  }
}

void Navigator::pressedBy(QAbstractButton* button, Key key) {
  if (button) button->setProperty(kKeyProperty, int(key));
}

void Navigator::keyPressEvent(QKeyEvent* e) {
  // A form page's keys: Enter its main button, Escape its cancel button (else the back action).
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter || e->key() == Qt::Key_Escape) {
    Route* t = top();
    if (t && t->kind() == Route::Kind::Page && t->content_)
      if (QAbstractButton* target = keyTarget(t->content_, enter, true)) {
        target->click();
        return;
      }
  }
  if (e->key() == Qt::Key_Escape) {
    maybePop();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool Navigator::focusNextPrevChild(bool next) {
  Route* t = top();
  if (!t || !t->content_) return QWidget::focusNextPrevChild(next);
  focusNextStop(t->content_, next);
  return true;
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  // The window's update request paints whatever is dirty, even a page whose own area is all
  // covered by opaque children (it then gets no paint event of its own).
  const bool frame = event->type() == QEvent::Paint || (event->type() == QEvent::UpdateRequest && watched == window());
  if (frame && !postFrame_.empty() && !postFrameQueued_) {
    postFrameQueued_ = true;
    QTimer::singleShot(0, this, [this] { runPostFrameCallbacks(); });
  }
  return QWidget::eventFilter(watched, event);
}

void Navigator::addPostFrameCallback(std::function<void()> fn) {
  postFrame_.push_back(std::move(fn));
  if (isVisible()) {
    if (QWidget* w = window(); w != this) w->installEventFilter(this);
    update();
    if (Route* t = top(); t && t->frame_) t->frame_->update();
  } else if (!postFrameQueued_) {
    // Nothing is drawn while hidden: the callback runs on the next turn instead.
    postFrameQueued_ = true;
    QTimer::singleShot(0, this, [this] { runPostFrameCallbacks(); });
  }
}

void Navigator::afterNextFrame(QWidget* context, std::function<void()> fn) {
  if (!context) return;
  QPointer<QWidget> guard(context);
  auto run = [guard, fn = std::move(fn)] {
    if (guard) fn();
  };
  if (Navigator* nav = Navigator::of(context))
    nav->addPostFrameCallback(std::move(run));
  else
    QTimer::singleShot(0, context, std::move(run));
}

void Navigator::closeRouteOf(const QWidget* widget) {
  if (!widget) return;
  if (Route* r = Route::of(widget); r && r->isActive()) r->navigator()->removeRoute(r);
}

bool Navigator::isRouteOpen(const QWidget* widget) {
  if (!widget) return false;
  const Route* r = Route::of(widget);
  return r && r->isActive();
}

void OpenRoute::close() {
  if (route_ && route_->isActive()) route_->navigator()->removeRoute(route_.data());
  route_ = nullptr;
}

bool OpenRoute::isOpen() const { return route_ && route_->isActive(); }

void Navigator::runPostFrameCallbacks() {
  postFrameQueued_ = false;
  auto callbacks = std::move(postFrame_);
  postFrame_.clear();
  for (auto& fn : callbacks) fn();
}
