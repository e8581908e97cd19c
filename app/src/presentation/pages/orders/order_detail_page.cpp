/*
 * Shows one order under a top bar, with the navigation bar at the bottom. The order is read
 * through ReadView and passed to OrderView, whose `shown` signal then starts the rest: the
 * subscription to the socket service and the top bar's button. Socket notifications redraw the
 * page from the order it holds, while the actions' refresh hook reads the order again. The top bar
 * is filled anew after each of these steps, from the view's order and `loaded_`.
 */
#include "presentation/pages/orders/order_detail_page.h"

#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/focus_keeper.h"
#include "presentation/ui/layout.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/ui/top_bar.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

OrderDetailPage::OrderDetailPage(UserPreferencesRepositoryImpl& prefs, QString orderId, bool isRaduvere, QWidget* parent)
    : OrderDetailPage(prefs, std::move(orderId), isRaduvere, std::make_shared<OrderProvider>(),
                      std::make_shared<NotificationsProvider>(), parent) {}

OrderDetailPage::OrderDetailPage(UserPreferencesRepositoryImpl& prefs, QString orderId, bool isRaduvere,
                                 std::shared_ptr<OrderProvider> orders, std::shared_ptr<NotificationsProvider> notifications,
                                 QWidget* parent)
    : QWidget(parent),
      orderId_(std::move(orderId)),
      isRaduvere_(isRaduvere),
      orders_(std::move(orders)),
      notifications_(std::move(notifications)) {
  setObjectName(QStringLiteral("orderdetail"));
  ui::paintWhite(this);
  actions_ = new OrderActions(OrderActions::Place::DetailPage, this, prefs, orders_, notifications_,
                              {.stopFile = {}, .refresh = [this] { readOrder(); }});

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  topBar_ = new TopBar;
  topBar_->setLeading(ui::backButton(ui::iconButtons::round(), QStringLiteral("orderBack")));
  column->addWidget(topBar_);

  view_ = new OrderView(actions_);
  read_ = new ReadView(QString::fromUtf8(kErrorText), view_);
  column->addWidget(read_, 1);
  column->addWidget(new NavigationBarPage(prefs, this));

  connect(view_, &OrderView::shown, this, [this] {
    subscribe();
    updateTopBar();
    if (loaded_) return;
    // From the frame after the first one that showed the order, the top bar may offer
    // "¡ORDEN LISTA!".
    QPointer<OrderDetailPage> self(this);
    // The navigator's callback is not bound to this object as the timer's is, so it checks `self`
    // first. `loaded_` is tested again because `shown` may come twice before the callback runs.
    auto setLoaded = [self] {
      if (!self || self->loaded_) return;
      self->loaded_ = true;
      self->updateTopBar();
    };
    if (Navigator* nav = Navigator::of(this))
      nav->addPostFrameCallback(setLoaded);
    else
      QTimer::singleShot(0, this, setLoaded);
  });
  // Comes last because the result goes to `view_`, and the `shown` that follows needs the
  // connection above.
  readOrder();
}

void OrderDetailPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The first show is skipped: `shown` fills the bar once there is an order.
  if (firstShow_) {
    firstShow_ = false;
    return;
  }
  // Back on top after another page: the ready flag may have been stored there.
  updateTopBar();
}

void OrderDetailPage::readOrder() {
  QPointer<OrderDetailPage> self(this);
  read_->read<OrderDetailModel>(orders_->getOrder(orderId_), [self](const OrderDetailModel& order) {
    if (self) self->view_->setOrder(order, self->isRaduvere_);
  });
}

void OrderDetailPage::subscribe() {
  // Keeps to one connection however often `shown` comes. Without a scope `socket_` stays null, so
  // the next `shown` tries again.
  if (socket_) return;
  AppScope* scope = AppScope::of(this);
  if (!scope) return;
  socket_ = &scope->socketService();
  connect(socket_, &ChangeNotifier::changed, this, [this] { scheduleRebuild(); });
}

void OrderDetailPage::scheduleRebuild() {
  // Several notifications in one turn make one rebuild.
  if (rebuildScheduled_) return;
  rebuildScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the rebuild, so a notification that arrives during it schedules another one
    // instead of being dropped.
    rebuildScheduled_ = false;
    rebuild();
  });
}

void OrderDetailPage::rebuild() {
  view_->rebuild();
  updateTopBar();
}

void OrderDetailPage::updateTopBar() {
  // Re-made at every notification: the keyboard's focus stays on it.
  ui::FocusKeeper keep(topBar_);
  // The keeper has to be told of the old button before clearActions takes it off the bar.
  if (readyButton_) keep.leaving(readyButton_);
  topBar_->clearActions();
  readyButton_ = nullptr;
  if (!view_->hasOrder()) return;
  QWidget* button = actions_->orderReadyButton(view_->order(), loaded_, isRaduvere_);
  readyButton_ = button;
  if (button) topBar_->addAction(button);
}
