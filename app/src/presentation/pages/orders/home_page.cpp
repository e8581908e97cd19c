/*
 * Runs the dashboard by rounds: events such as a socket change, a resize, a timer or a finished
 * action call scheduleBuild, which gathers them into one build. A build sets the alert by the
 * pending orders, then, unless another page covers this one, picks the layout and reads the list
 * and what goes with it. The list's answer comes back through signals, which prune the selection
 * and the pending orders and start or stop the timers for the next read. Once leaveNavigator has
 * run, no further build starts.
 */
#include "presentation/pages/orders/home_page.h"

#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/local_notification_service.h"
#include "core/services/socket_service.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/app_scope.h"
#include "presentation/bloc/restaurant_payment_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_detail_opener.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/pages/orders/startup_reminders.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/focus_keeper.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/launchers.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icon_badge.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/logo_zorp_animated_page.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/speed_dial.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// The rocking logo answers a tap.
class TappableLogo : public LogoZorpAnimatedPage {
 public:
  explicit TappableLogo(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("rockingLogo"));
  }

 protected:
  // A release outside the logo does nothing, so a press can be called off by dragging away.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// The pane's grey logo: its full height where the pane is wide enough, smaller and whole where
// it is not.
class FittedPicture : public QWidget {
 public:
  FittedPicture(const QString& asset, int height) : picture_(assetPath(asset)), height_(height) {
    setObjectName(QStringLiteral("paneLogo"));
    // The width hint is ignored, so a narrow pane can squeeze the picture instead of being held
    // open by it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(height);
  }
  QSize sizeHint() const override {
    if (picture_.isNull()) return {0, height_};
    // Width at the fixed height in the picture's own proportions: 600 by 300 at height 200 gives
    // 400. The max keeps the division from meeting a zero.
    return {picture_.width() * height_ / std::max(1, picture_.height()), height_};
  }
  QSize minimumSizeHint() const override { return {0, height_}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    // Bounded by the hint first, so the picture shrinks but is not enlarged: a 400 by 200 hint in
    // a widget 300 wide is drawn 300 by 150, then centred.
    QRect target(QPoint(0, 0), sizeHint().scaled(size().boundedTo(sizeHint()), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, picture_);
  }

 private:
  QPixmap picture_;
  int height_;
};

QLabel* stillLogo() {
  QLabel* logo = ui::assetImageOfWidth(QStringLiteral("lib/src/assets/logo.png"), 100);
  // isAlerting tells the two logos apart by object name, so this one must differ from the rocking
  // logo's.
  logo->setObjectName(QStringLiteral("stillLogo"));
  logo->setFixedHeight(64);
  return logo;
}

// The wide layouts: a row whose first part is a column 350 pixels wide.
std::pair<QHBoxLayout*, QVBoxLayout*> sideBySide(QWidget* arrangement) {
  auto* h = new QHBoxLayout(arrangement);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  auto* left = new QWidget(arrangement);
  left->setFixedWidth(350);
  auto* v = new QVBoxLayout(left);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  h->addWidget(left);
  // Both layouts go back to the caller, which fills the left column through the second and adds
  // the right-hand part through the first.
  return {h, v};
}

// A free coroutine that holds the provider by shared pointer and the page and bloc by guarded
// pointers, so it can outlive the page while the answer is on its way.
QCoro::Task<> checkPayment(std::shared_ptr<RestaurantUserProvider> users, qint64 restaurantId, QPointer<HomePage> page,
                           QPointer<RestaurantPaymentBloc> bloc) {
  ApiResult<OwningModel> answer;
  try {
    answer = co_await users->isOweningMoney(restaurantId);
  } catch (const std::exception& e) {
    // No answer: the state stays as it was.
    debugPrint(QString::fromUtf8(e.what()));
    co_return;
  }
  // Either may have been destroyed during the await.
  if (!page || !bloc) co_return;
  bloc->add(paymentStatusOf(answer));
}

// Hands a pickup order over and reports a failure to the page. An exception and a failed result
// both end up as text in `failure`; an empty text means success.
QCoro::Task<> closePickup(std::shared_ptr<OrderProvider> orders, QString orderId, bool wasSelected,
                          QPointer<HomePage> page) {
  QString failure;
  try {
    const ApiResult<QString> result = co_await orders->closePickupOrder(orderId);
    if (result.isFailure()) failure = result.failure();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    failure = failureTextOfOrderChange(e);
  }
  // Without the page there is no one to tell and nothing to rebuild, though the request itself has
  // been sent.
  if (!page) co_return;
  if (!failure.isEmpty()) {
    // Not handed over as far as we know: said, and the order goes back where it was.
    if (wasSelected && !page->hasSelection()) page->selectOrder(orderId, false);
    muestraAlerta(page, QStringLiteral("Importante"), failure);
  }
  // Read again whatever the answer: an order the backend still lists comes back.
  page->scheduleBuild();
}

// The desktop shares through the mail program; without one the user is told, and pointed to
// the copy.
QCoro::Task<> share(QString text, QPointer<HomePage> page) {
  QVariantMap args;
  args.insert(QStringLiteral("text"), text);
  args.insert(QStringLiteral("subject"), QString());
  QString failure;
  try {
    const QVariant opened = co_await async::invokeChannel(QString::fromLatin1(channels::kShare), QStringLiteral("shareText"), args);
    // The channel answers false when nothing could be opened; an exception gets a text of its own
    // below.
    if (!opened.toBool()) failure = QStringLiteral("No hay un programa de correo en este equipo para compartir la invitación.");
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Compartir: ") + QString::fromUtf8(e.what()));
    failure = QStringLiteral("No se pudo compartir la invitación en este equipo.");
  }
  if (failure.isEmpty() || !page) co_return;
  muestraAlerta(page, QStringLiteral("Compartir"),
                failure + QStringLiteral("\n\nCon \"Copiar enlace\" puedes pegarla donde quieras."));
}

}  // namespace

HomePage::HomePage(UserPreferencesRepositoryImpl& prefs, QWidget* parent) : HomePage(prefs, HomeDependencies{}, parent) {}

// The dependencies are completed before anything is built, so the code below calls the providers
// and functions without testing them. The order of construction matters: the actions come before
// the pane, whose order view takes them, and the bar and the list before the round button, which
// uses both.
HomePage::HomePage(UserPreferencesRepositoryImpl& prefs, HomeDependencies deps, QWidget* parent)
    : QWidget(parent), deps_(deps.completed()), prefs_(prefs) {
  setObjectName(QStringLiteral("home"));
  ui::paintWhite(this);

  searchDebounce_ = new QTimer(this);
  searchDebounce_->setSingleShot(true);
  // One second, single shot. The page owns this timer and lends it to the search dialog, so
  // leaving the navigator can stop a search still waiting.
  searchDebounce_->setInterval(1000);
  retry_ = new QTimer(this);
  retry_->setSingleShot(true);
  connect(retry_, &QTimer::timeout, this, &HomePage::scheduleBuild);
  channelDownRead_ = new QTimer(this);
  channelDownRead_->setSingleShot(true);
  connect(channelDownRead_, &QTimer::timeout, this, [this] {
    // The flag tells build that this round must read the list even while another page covers the
    // dashboard.
    channelDownReadDue_ = true;
    scheduleBuild();
  });
  createActions();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildTopBar());

  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("homeBody"));
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(body_, 1);

  bar_ = new NavigationBarPage(prefs_);
  column->addWidget(bar_);

  // The pieces the three layouts arrange.
  title_ = new QWidget(this);
  title_->setObjectName(QStringLiteral("titleBlock"));
  auto* titleColumn = new QVBoxLayout(title_);
  titleColumn->setContentsMargins(0, theme::space::s, 0, theme::space::lx);
  title_->hide();

  list_ = new OrderListView(this);
  list_->hide();
  connect(list_, &OrderListView::listRead, this, [this](const QList<OrderModel>& orders) {
    // Narrow and wide layouts read the indicators once the list has answered with a value.
    if (layout_ != Layout::Landscape && list_->indicatorBand())
      indicators_->refresh(deps_.users->getTodayIndicators(prefs_.getRestaurantId()),
                           [this] { return prefs_.getSubrole().isEmpty(); });
    // Done for every list read, in all layouts, unlike the indicators above.
    followActiveOrders(orders);
  });
  connectList();
  connect(list_->readView(), &ReadView::answered, this, &HomePage::followListAnswer);

  indicators_ = new IndicatorBand(this);
  indicators_->hide();
  buildPane();
  buildActionButton();
}

void HomePage::createActions() {
  QPointer<HomePage> self(this);
  OrderActions::Hooks hooks;
  // The hooks hold a guarded pointer, so one called after the page is gone does nothing.
  hooks.stopFile = [self] {
    if (self) self->stopFile();
  };
  hooks.refresh = [self] {
    if (self) self->scheduleBuild();
  };
  actions_ = new OrderActions(OrderActions::Place::Dashboard, this, prefs_, deps_.orders, deps_.notifications, hooks);
}

QWidget* HomePage::buildTopBar() {
  // Top bar: the avatar, then "¡ORDEN LISTA!" when it applies, the share menu and the bell.
  topBar_ = new TopBar;
  topBar_->setLeading(new ProfileAvatar(prefs_, 20));
  // An empty holder keeps the button's place in the bar; updateReadyButton swaps what is inside it
  // without touching its neighbours.
  readyHolder_ = new QWidget;
  auto* readyRow = new QHBoxLayout(readyHolder_);
  readyRow->setContentsMargins(0, 0, 0, 0);
  topBar_->addAction(readyHolder_);
  share_ = symbolButton(QStringLiteral("share"), 22, theme::textStrong, QStringLiteral("Compartir"));
  share_->setObjectName(QStringLiteral("shareButton"));
  // Filtered for the press itself, since the clicked signal would come only on release.
  share_->installEventFilter(this);
  topBar_->addAction(share_);
  bell_ = new IconBadge(symbolIcon(QStringLiteral("bell"), 24, theme::textStrong));
  bell_->setObjectName(QStringLiteral("notificationBell"));
  bell_->setToolTip(QStringLiteral("Notificaciones"));
  connect(bell_, &IconBadge::clicked, this, [this] {
    LocalNotificationService::badgeCount().add(0);
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("notifications"));
  });
  topBar_->addAction(bell_);
  return topBar_;
}

void HomePage::connectList() {
  connect(list_, &OrderListView::rowTapped, this, &HomePage::onRowTapped);
  connect(list_, &OrderListView::aceptarPressed, this, [this](const QString& id) { actions_->crearEmergenteAceptar(id); });
  connect(list_, &OrderListView::rechazarPressed, this, [this](const QString& id) { actions_->crearEmergenteRechazar(id); });
  connect(list_, &OrderListView::archiveConfirmed, this, &HomePage::archive);
  connect(list_, &OrderListView::paymentNoticeTapped, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("balancePayment"));
  });
}

// Stacks two pages: the grey logo for no selection, and the order view wrapped in a ReadView that
// shows its error text when the read fails. The logo is added first and is therefore the one shown
// at the start.
void HomePage::buildPane() {
  pane_ = new QWidget(this);
  pane_->setObjectName(QStringLiteral("selectedOrderPane"));
  paneStack_ = new QStackedLayout(pane_);
  paneLogo_ = new QWidget;
  auto* logoColumn = new QVBoxLayout(paneLogo_);
  logoColumn->addWidget(new FittedPicture(QStringLiteral("lib/src/assets/logo_gris.png"), 200), 0, Qt::AlignVCenter);
  paneStack_->addWidget(paneLogo_);
  orderView_ = new OrderView(actions_);
  paneRead_ = new ReadView(QStringLiteral("No se pudo consultar la orden. Refresca por favor."), orderView_);
  paneStack_->addWidget(paneRead_);
  pane_->hide();
}

// Covers a page destroyed without its route having reported it inactive; if that was already
// handled, the call returns at once.
HomePage::~HomePage() { leaveNavigator(); }

// Width decides first, then height: 600 wide is Narrow at any height, 601 by 400 is Tablet and 601
// by 399 is Landscape.
HomePage::Layout HomePage::chooseLayout(int width, int height) {
  if (width <= 600) return Layout::Narrow;
  if (height >= 400) return Layout::Tablet;
  return Layout::Landscape;
}

bool HomePage::isAlerting() const { return logo_ && logo_->objectName() == QLatin1String("rockingLogo"); }

const QList<OrderModel>& HomePage::lastOrders() const { return list_->orders(); }

bool HomePage::isRetrying() const { return retry_->isActive(); }

// Compares with the stack's current page, so a pane that is reading or showing an error does not
// count as showing the logo.
bool HomePage::paneShowsLogo() const { return paneStack_->currentWidget() == paneLogo_; }

void HomePage::buildActionButton() {
  fab_ = new SpeedDial(QStringLiteral("list"), this);
  // The bottom margin adds the navigation bar's height, because the button floats over the whole
  // page and would otherwise cover the bar.
  fab_->setMargins(16, bar_->sizeHint().height() + 16);
  // The list's rows stay clear of the round button.
  QPointer<SpeedDial> dial(fab_);
  list_->setFloatingButton([this, dial] {
    // An empty rectangle means no room has to be kept: the button is hidden, or was deleted after
    // a selection.
    if (!dial || dial->isHidden()) return QRect();
    const QRect r = dial->buttonRect();
    // Moves the corner from page coordinates to window coordinates; the size stays as it is.
    return QRect(mapTo(window(), r.topLeft()), r.size());
  });
  fab_->addEntry(QStringLiteral(" Call Center   "), QStringLiteral("telephone"), [this] {
    async::fireAndForget(launchPhoneCall(prefs_.getCallCenter()), QStringLiteral("launchPhoneCall"));
    scheduleBuild();
  });
  fab_->addEntry(QStringLiteral("Solicitar Mandado"), QStringLiteral("bicycle"), [this] {
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("mandados"));
    scheduleBuild();
  });
  fab_->addEntry(QStringLiteral("Buscar una orden "), QStringLiteral("search"), [this] {
    crearEmergenteBuscador();
    scheduleBuild();
  });
}

void HomePage::showEvent(QShowEvent*) {
  // Starting waits for the first show because AppScope, Route and Navigator are looked up from the
  // widget, which by then has been placed among its parents. Later shows just ask for a build.
  if (!started_) start();
  scheduleBuild();
}

void HomePage::resizeEvent(QResizeEvent*) {
  if (started_) scheduleBuild();
}

// Connects the page to its surroundings, once. Without an AppScope there is no socket, and build
// then returns before doing anything.
void HomePage::start() {
  started_ = true;
  AppScope* scope = AppScope::of(this);
  if (scope) {
    socket_ = &scope->socketService();
    connect(socket_, &ChangeNotifier::changed, this, &HomePage::scheduleBuild);
    connect(socket_, &ChangeNotifier::changed, this, &HomePage::followChannel);
    payment_ = &scope->restaurantPaymentBloc();
    connect(payment_, &BlocBase::stateChanged, this, &HomePage::applyPayment);
    // Takes over the state the bloc already has; the signal reports later changes.
    applyPayment();
  }
  route_ = Route::of(this);
  if (route_) {
    // The starting value, so the first state change is compared with how things stand now.
    wasCovered_ = route_->isCoveredByPage();
    connect(route_, &Route::stateChanged, this, [this] {
      if (!route_) return;
      if (!route_->isActive()) {
        // A route no longer active has left the navigator. The player is released here, without
        // waiting for the widget to be destroyed.
        leaveNavigator();
        return;
      }
      const bool covered = route_->isCoveredByPage();
      // Uncovered: one round for whatever happened meanwhile.
      if (wasCovered_ && !covered) scheduleBuild();
      wasCovered_ = covered;
    });
  }
  LocalNotificationService::badgeStream().listen(this, [this](int count) { bell_->setCount(count); });
  isOwningPayment();
  startReminders();
}

// Any number of calls before the event loop turns give one build: a socket change, a resize and a
// show together read the list once. Calls before start or after leaving are dropped.
void HomePage::scheduleBuild() {
  if (!started_ || released_ || buildQueued_) return;
  buildQueued_ = true;
  // With the page as context, the call is cancelled if the page is destroyed first.
  QTimer::singleShot(0, this, [this] { build(); });
}

// A page without a route has nothing to ask, so being invisible counts as covered.
bool HomePage::isCovered() const { return route_ ? route_->isCoveredByPage() : !isVisible(); }

void HomePage::build() {
  // Cleared first, so that a request made during this build queues another one instead of being
  // lost.
  buildQueued_ = false;
  if (!socket_ || released_) return;
  ++builds_;
  // The alert follows the pending list at every build, also while another page covers us.
  if (!socket_->pendingOrders().isEmpty())
    home_alert::play();
  else
    stopFile();
  updateReadyButton();
  // Once an order has been selected the action button is gone for good.
  if (fab_ && !(selectedOrderId_.isEmpty() || selectedOrderId_ == QLatin1String("0"))) {
    fab_->hide();
    fab_->deleteLater();
    fab_ = nullptr;
  }
  // Needed by the covered branch alone, since an uncovered build reads the list in any case. The
  // flag is cleared on both paths, so one timeout causes one read.
  const bool catchUp = socket_->missedEventsReadDue() || channelDownReadDue_;
  channelDownReadDue_ = false;
  if (isCovered()) {
    // The layout and the other reads wait; the route's change to uncovered schedules the build
    // that makes up for them.
    bodyDeferred_ = true;
    // What the channel missed is read now: its orders sound over any page.
    if (catchUp) list_->refresh(deps_.orders->getOrders(prefs_.getRestaurantId()));
    return;
  }
  bodyDeferred_ = false;
  layOutBody();
}

// Takes the page's own width but the whole window's height, and rearranges just when the chosen
// layout changes. The reads follow on every call, after arranging, because what is read depends on
// the layout.
void HomePage::layOutBody() {
  const int windowHeight = window() ? window()->height() : height();
  const Layout chosen = chooseLayout(width(), windowHeight);
  if (chosen != layout_) arrange(chosen);
  updateTitle();
  readAll();
}

// Moves the same title, list, indicators and pane into a new container for the given layout, so
// their contents and connections survive the change.
void HomePage::arrange(Layout layout) {
  layout_ = layout;
  // The pieces leave the old arrangement before it goes.
  list_->setIndicatorBand(nullptr);
  for (QWidget* w : {title_, static_cast<QWidget*>(list_), static_cast<QWidget*>(indicators_), pane_}) {
    w->hide();
    // Back under the page, because deleting the old arrangement also deletes whatever is still its
    // child.
    w->setParent(this);
  }
  if (arrangement_) delete arrangement_;
  auto* arrangement = new QWidget(body_);
  arrangement_ = arrangement;
  body_->layout()->addWidget(arrangement);

  switch (layout) {
    case Layout::Narrow: {
      auto* v = new QVBoxLayout(arrangement);
      v->setContentsMargins(0, 0, 0, 0);
      v->setSpacing(0);
      v->addWidget(title_, 0, Qt::AlignHCenter);
      v->addWidget(list_, 1);
      // Here the list carries the indicators, so they are refreshed after a list has been read.
      list_->setIndicatorBand(indicators_);
      // No pane in this layout: a tapped row opens the detail page.
      list_->setSelectInPlace(false);
      break;
    }
    case Layout::Tablet: {
      auto [h, v] = sideBySide(arrangement);
      v->addWidget(title_, 0, Qt::AlignHCenter);
      v->addWidget(list_, 1);
      auto* separator = new QWidget(arrangement);
      separator->setFixedWidth(1);
      ui::setLook(separator, ui::looks::fill(theme::line));
      h->addWidget(separator);
      h->addWidget(pane_, 1);
      pane_->show();
      list_->setIndicatorBand(indicators_);
      // The pane is beside the list, so a tapped row becomes the selection instead of opening a
      // page.
      list_->setSelectInPlace(true);
      break;
    }
    case Layout::Landscape: {
      auto [h, v] = sideBySide(arrangement);
      v->addStretch();
      v->addWidget(title_, 0, Qt::AlignHCenter);
      // Here the indicators stand in the left column, outside the list, and readAll refreshes
      // them.
      v->addWidget(indicators_);
      v->addStretch();
      indicators_->show();
      h->addWidget(list_, 1);
      list_->setSelectInPlace(false);
      break;
    }
    case Layout::None:
      break;
  }
  title_->show();
  list_->show();
  // The button is in no layout and overlaps the body, so it is put back on top.
  if (fab_) fab_->raise();
}

void HomePage::updateTitle() {
  const bool alerting = socket_ && !socket_->pendingOrders().isEmpty();
  // Kept while it still fits, so that a rebuild does not restart the rocking animation.
  if (logo_ && isAlerting() == alerting) return;
  while (QLayoutItem* item = title_->layout()->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setObjectName(QString());  // no longer the title's logo, though deleted later
      w->deleteLater();
    }
    // takeAt hands over the layout item, which is deleted here; the widget is not deleted with it
    // and was dealt with above.
    delete item;
  }
  QWidget* logo;
  if (alerting) {
    QPointer<HomePage> self(this);
    logo = new TappableLogo([self] {
      if (!self) return;
      // A tap silences the alert at once and then calls the socket service's restartPendingOrder.
      // The logo itself changes in a later build, when no order is pending.
      self->stopFile();
      if (self->socket_) self->socket_->restartPendingOrder();
    });
  } else {
    logo = stillLogo();
  }
  logo_ = logo;
  static_cast<QVBoxLayout*>(title_->layout())->addWidget(logo, 0, Qt::AlignHCenter);
}

// Starts the round's reads without waiting for them. Landscape adds the indicators and Tablet the
// selected order; in Narrow and Tablet the indicators wait for the list's answer.
void HomePage::readAll() {
  ++readRounds_;
  const qint64 restaurantId = prefs_.getRestaurantId();
  list_->refresh(deps_.orders->getOrders(restaurantId));
  if (layout_ == Layout::Landscape)
    indicators_->refresh(deps_.users->getTodayIndicators(restaurantId), [this] { return prefs_.getSubrole().isEmpty(); });
  if (layout_ == Layout::Tablet) refreshPane();
}

void HomePage::followListAnswer() {
  // A list on screen ends the retries; anything else (the error text, a failure message)
  // brings the next round by itself, sooner at first. Other rounds (a channel event, the
  // channel's reconnection) read at once meanwhile and leave the wait as it runs.
  if (list_->readView()->showing() == ReadView::Showing::Content) {
    // The next failure starts again from the shortest wait.
    failedReads_ = 0;
    retry_->stop();
    // Starts the wait for the next read if the channel is down; the answer just shown is what
    // allows it.
    followChannel();
    return;
  }
  // The failure's backoff holds instead of the channel's 20 s.
  channelDownRead_->stop();
  // Failures that arrive while a wait is running neither restart it nor raise the count, so a
  // burst of failed rounds does not lengthen the delay.
  if (released_ || retry_->isActive()) return;
  // Counted before the call, so the first failure passes 1: by the schedule in the header 3 s,
  // then 6, 12, 24 and 48 s, and 60 s from the sixth on.
  retry_->start(deps_.retryDelayMs(++failedReads_));
}

// Runs on each socket change and after each list that was shown, so reads repeat at the interval
// for as long as the channel stays down.
void HomePage::followChannel() {
  // While the channel is down (and the list answers) nothing announces new orders: read again.
  if (released_ || !socket_ || socket_->isConnected()) {
    channelDownRead_->stop();
    return;
  }
  // A running wait is left alone; restarting it at every socket change could put the read off
  // again and again.
  if (!channelDownRead_->isActive() && list_->readView()->showing() == ReadView::Showing::Content)
    channelDownRead_->start(deps_.channelDownReadMs);
}

// Brings the selection, the stored ready flags and the socket's pending list into line with the
// orders just read.
void HomePage::followActiveOrders(const QList<OrderModel>& orders) {
  QSet<QString> active;
  active.reserve(orders.size());
  QList<SocketService::ListedOrder> listed;
  listed.reserve(orders.size());
  for (const OrderModel& o : orders) {
    active.insert(o.id);
    // The second value says the order still waits: neither accepted nor rejected. One accepted on
    // another device is thus listed as no longer waiting.
    listed.append({o.id, !o.hotelAccepted && !o.hotelRejected});
  }
  // The pane follows the list: an order that left it (handed over, closed) leaves the pane.
  if (hasSelection() && !active.contains(selectedOrderId_)) dropSelection();
  // An order no longer active is never made ready again: its flag goes.
  prefs_.keepOrderReadyFlagsOf(active);
  // The pending list follows the orders that still wait (it may notify: a rebuild follows).
  if (socket_) socket_->followActiveOrders(listed);
}

// Both an empty id and "0" mean that nothing is selected; dropSelection writes "0".
bool HomePage::hasSelection() const { return !(selectedOrderId_.isEmpty() || selectedOrderId_ == QLatin1String("0")); }

void HomePage::dropSelection() {
  selectedOrderId_ = QStringLiteral("0");
  selectedDelivery_ = false;
  // Emptied too, because the ready button is made from this order and not from the id.
  selectedOrder_ = OrderDetailModel{};
  paneStack_->setCurrentWidget(paneLogo_);
  updateReadyButton();
}

// Shows the logo or reads the selected order again. The id and the delivery flag are copied now,
// so the answer is handled with the values it was asked with.
void HomePage::refreshPane() {
  if (!hasSelection()) {
    paneStack_->setCurrentWidget(paneLogo_);
    return;
  }
  paneStack_->setCurrentWidget(paneRead_);
  QPointer<HomePage> self(this);
  const bool delivery = selectedDelivery_;
  const QString id = selectedOrderId_;
  paneRead_->read<OrderDetailModel>(deps_.orders->getOrder(id), [self, delivery, id](const OrderDetailModel& o) {
    // An order that left the pane meanwhile stays out of it.
    if (!self || self->selectedOrderId_ != id) return;
    // An order the view refuses (an amount that is not a number) is not taken either.
    self->orderView_->setOrder(o, delivery);
    self->selectedOrder_ = o;
    // The top bar follows the order on the pane.
    self->updateReadyButton();
    // The rest happens once in the page's life. loadedQueued_ covers the time between asking for
    // the callback and its run, when a second answer may arrive.
    if (self->loaded_ || self->loadedQueued_) return;
    self->loadedQueued_ = true;
    auto setLoaded = [self] {
      if (!self || self->loaded_) return;
      self->loaded_ = true;
      // One more build, so that the ready button is made with loaded_ true.
      self->scheduleBuild();
    };
    if (Navigator* nav = Navigator::of(self))
      nav->addPostFrameCallback(setLoaded);
    else
      QTimer::singleShot(0, self, setLoaded);
  });
}

// Throws the old button away and asks the actions for a new one, which may be null; the holder
// then stays empty.
void HomePage::updateReadyButton() {
  ui::FocusKeeper keep(readyHolder_);  // the button re-made at every build keeps the focus
  if (readyButton_) {
    keep.leaving(readyButton_);
    readyButton_->hide();
    // Taken out of the row now, so the old and new buttons are never side by side, but deleted
    // later, since this may run inside the old button's own click.
    readyButton_->setParent(nullptr);
    readyButton_->deleteLater();
  }
  // The flag that travelled with the order on the pane, once one is shown.
  const bool delivery = loaded_ ? orderView_->delivery() : selectedDelivery_;
  readyButton_ = actions_->orderReadyButton(selectedOrder_, loaded_, delivery);
  if (readyButton_) readyHolder_->layout()->addWidget(readyButton_);
}

// An empty clearNotifications is fine here: the alert then clears the desktop notifications
// itself.
void HomePage::stopFile() { home_alert::silence(deps_.clearNotifications); }

void HomePage::leaveNavigator() {
  // The route and the destructor can both lead here; the flag lets the release run once and keeps
  // later builds from playing again.
  if (released_) return;
  released_ = true;
  // Releases the player before any later dashboard plays (the alert's operations run in order).
  home_alert::release();
  searchDebounce_->stop();
  retry_->stop();
  channelDownRead_->stop();
  if (shareMenu_) shareMenu_->close();
}

void HomePage::onRowTapped(const OrderModel& order) {
  if (list_->selectInPlace())
    selectOrder(order.id, order.delivery);
  else
    openOrderDetail(this, prefs_, order.id, order.delivery, deps_.orders, deps_.notifications);
}

// Just records the choice. The queued build removes the round button and, in the Tablet layout,
// reads the order into the pane.
void HomePage::selectOrder(const QString& orderId, bool delivery) {
  selectedOrderId_ = orderId;
  selectedDelivery_ = delivery;
  scheduleBuild();
}

void HomePage::archive(const QString& orderId) {
  // Its row left the list at once: the pane follows, so it cannot be handed over twice.
  const bool wasSelected = orderId == selectedOrderId_;
  if (wasSelected) dropSelection();
  async::fireAndForget(closePickup(deps_.orders, orderId, wasSelected, QPointer<HomePage>(this)),
                       QStringLiteral("closePickupOrder"));
}

// Asks once, at the start. The answer reaches the bloc, whose state change comes back through
// applyPayment.
void HomePage::isOwningPayment() {
  if (!payment_) return;
  async::fireAndForget(checkPayment(deps_.users, prefs_.getRestaurantId(), QPointer<HomePage>(this), payment_),
                       QStringLiteral("isOweningMoney"));
}

void HomePage::applyPayment() {
  if (!payment_) return;
  const auto& state = payment_->state();
  list_->setPaymentState(state->isOwing(), state->isBlocked());
}

void HomePage::startReminders() {
  // The callback and the running coroutine share the reminders, which therefore live until both
  // are done with them.
  auto reminders = std::make_shared<StartupReminders>(this, deps_, prefs_);
  auto run = [reminders] { async::fireAndForget(StartupReminders::run(reminders), QStringLiteral("recordatorios")); };
  if (Navigator* nav = Navigator::of(this))
    nav->addPostFrameCallback(run);
  else
    QTimer::singleShot(0, this, run);
}

// Null when the page is in no navigator, as there is then nothing to show the dialog on.
OrderSearchDialog* HomePage::crearEmergenteBuscador() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return nullptr;
  auto* dialog = new OrderSearchDialog(prefs_, deps_.orders, searchDebounce_);
  nav->showDialog(dialog, true, QStringLiteral("orderSearch"));
  // After showing, so that typing goes straight into the search field.
  dialog->field()->setFocus();
  return dialog;
}

QMenu* HomePage::createShareMenu(const QPoint& globalPos) {
  // One menu at a time: closing the earlier one also deletes it, through WA_DeleteOnClose.
  if (shareMenu_) shareMenu_->close();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("shareMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  ui::setLook(menu, ui::looks::shareMenu());
  QAction* copy = menu->addAction(QIcon(symbolIcon(QStringLiteral("files"), 20, theme::textStrong)),
                                  QStringLiteral("Copiar enlace"));
  QAction* send = menu->addAction(QIcon(symbolIcon(QStringLiteral("share"), 20, theme::textStrong)),
                                  QStringLiteral("Compartir"));
  connect(copy, &QAction::triggered, this, [this] { copyToClipboard(this, shareText(prefs_.getRestaurantName())); });
  connect(send, &QAction::triggered, this, [this] {
    async::fireAndForget(share(shareText(prefs_.getRestaurantName()), QPointer<HomePage>(this)), QStringLiteral("shareText"));
  });
  shareMenu_ = menu;
  // At the point pressed, moved in where it would pass the window's right or bottom edge.
  const QWidget* win = window();
  const QRect area(win->mapToGlobal(QPoint(0, 0)), win->size());
  const QSize size = menu->sizeHint();
  QPoint at = globalPos;
  // QRect's right() is the last pixel inside, hence the + 1. A window from x 100, 1000 wide, has
  // right() 1099; a menu 180 wide pressed at 1050 opens at 1100 - 180 = 920. The outer max wins
  // when the menu is wider than the window and keeps its left edge visible.
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
  // popup returns at once, unlike exec, so the press that opened the menu is not held up in a
  // nested event loop.
  menu->popup(at);
  return menu;
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
  // The share menu opens as the button goes down, at the point pressed.
  if (watched == share_ && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::LeftButton) createShareMenu(e->globalPosition().toPoint());
  }
  // The press is passed on, so the button still gets it and shows itself pressed.
  return QWidget::eventFilter(watched, event);
}
