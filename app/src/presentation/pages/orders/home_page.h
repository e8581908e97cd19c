// The order dashboard (route "home"): the active orders with the day's indicators, the alert
// while new orders wait, and on wide windows the selected order beside the list.
//
// Every notification of the real-time channel, every window resize and every action asks for
// a rebuild; however many arrive in one turn of the event loop, one rebuild runs. A rebuild
// drives the alert by the channel's pending list and, while no other page covers the
// dashboard, reads the list, the indicators and the selected order again; a rebuild asked
// for while covered reads when the dashboard is uncovered. Views keep their previous answer
// while a new read runs, and rows are updated in place. While the list shows no list (its
// error text or a failure message) the page reads again by itself, 3 s after the first such
// answer, backing off to a minute, until a list comes or the page goes. While the channel is
// down and the list answers, it reads every 20 s. After the channel's reconnection and at
// those reads the list is read also while another page covers the dashboard: an order the
// channel missed still sounds (the service makes it pending from the list).
#pragma once

#include "domain/models/order_detail_model.h"
#include "domain/models/order_model.h"
#include "presentation/pages/orders/home_dependencies.h"

#include <QPointer>
#include <QWidget>

class IconBadge;
class IndicatorBand;
class NavigationBarPage;
class OrderActions;
class OrderListView;
class OrderSearchDialog;
class OrderView;
class QMenu;
class QStackedLayout;
class QTimer;
class QToolButton;
class ReadView;
class RestaurantPaymentBloc;
class Route;
class SocketService;
class SpeedDial;
class TopBar;
class UserPreferencesRepositoryImpl;

class HomePage : public QWidget {
  Q_OBJECT
 public:
  enum class Layout { None, Narrow, Tablet, Landscape };

  explicit HomePage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  // Tests and benchmarks: other providers, clock and random source.
  HomePage(UserPreferencesRepositoryImpl& prefs, HomeDependencies deps, QWidget* parent = nullptr);
  ~HomePage() override;

  // The chooser: narrow up to 600 wide; else tablet from 400 high; else landscape.
  static Layout chooseLayout(int width, int height);

  // The title block shows the rocking logo (true) or the still one.
  bool isAlerting() const;
  Layout layout() const { return layout_; }
  const QString& selectedOrderId() const { return selectedOrderId_; }
  bool selectedDelivery() const { return selectedDelivery_; }
  const OrderDetailModel& selectedOrder() const { return selectedOrder_; }
  bool isLoaded() const { return loaded_; }
  const QList<OrderModel>& lastOrders() const;
  bool hasActionButton() const { return fab_ != nullptr; }
  SpeedDial* actionButton() const { return fab_; }
  OrderListView* listView() const { return list_; }
  IndicatorBand* indicatorBand() const { return indicators_; }
  ReadView* paneReadView() const { return paneRead_; }
  OrderView* orderView() const { return orderView_; }
  bool paneShowsLogo() const;
  IconBadge* bell() const { return bell_; }
  QToolButton* shareButton() const { return share_; }
  TopBar* topBar() const { return topBar_; }
  OrderActions* actions() const { return actions_; }
  // Rebuilds run and read rounds started (tests, benchmarks).
  int buildCount() const { return builds_; }
  // A read of the list is due by itself (after one that gave no list).
  bool isRetrying() const;
  int readRounds() const { return readRounds_; }

  // Selects an order for the pane (a row tap in the wide layout).
  void selectOrder(const QString& orderId, bool delivery);
  bool hasSelection() const;
  // Opens the order search dialog.
  OrderSearchDialog* crearEmergenteBuscador();
  // Opens the share menu at a point of the screen.
  QMenu* createShareMenu(const QPoint& globalPos);
  // Asks for a rebuild on the next turn of the event loop.
  void scheduleBuild();

 protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void start();
  void build();
  void layOutBody();
  void arrange(Layout layout);
  void readAll();
  void refreshPane();
  // After a list read: the pane and the ready flags follow the orders still active.
  void followActiveOrders(const QList<OrderModel>& orders);
  // The pane shows the grey logo again, and the top bar no order's actions.
  void dropSelection();
  void followListAnswer();
  void followChannel();
  void updateTitle();
  void updateReadyButton();
  void stopFile();
  void leaveNavigator();
  void onRowTapped(const OrderModel& order);
  void archive(const QString& orderId);
  void isOwningPayment();
  void applyPayment();
  void startReminders();
  void createActions();
  QWidget* buildTopBar();
  void connectList();  // the list's taps and answers
  void buildPane();    // the selected order's pane: the grey logo or the order
  void buildActionButton();
  bool isCovered() const;

  HomeDependencies deps_;
  UserPreferencesRepositoryImpl& prefs_;
  OrderActions* actions_ = nullptr;
  QPointer<SocketService> socket_;
  QPointer<RestaurantPaymentBloc> payment_;
  QPointer<Route> route_;

  TopBar* topBar_ = nullptr;
  QWidget* readyHolder_ = nullptr;
  QPointer<QWidget> readyButton_;
  QToolButton* share_ = nullptr;
  IconBadge* bell_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<QWidget> arrangement_;
  QWidget* title_ = nullptr;
  QPointer<QWidget> logo_;
  OrderListView* list_ = nullptr;
  IndicatorBand* indicators_ = nullptr;
  QWidget* pane_ = nullptr;
  QStackedLayout* paneStack_ = nullptr;
  QWidget* paneLogo_ = nullptr;
  ReadView* paneRead_ = nullptr;
  OrderView* orderView_ = nullptr;
  NavigationBarPage* bar_ = nullptr;
  SpeedDial* fab_ = nullptr;
  QTimer* searchDebounce_ = nullptr;
  QTimer* retry_ = nullptr;  // the next read after one that gave no list
  QTimer* channelDownRead_ = nullptr;  // the next read while the channel is down
  bool channelDownReadDue_ = false;
  int failedReads_ = 0;
  QPointer<QMenu> shareMenu_;

  Layout layout_ = Layout::None;
  QString selectedOrderId_ = QStringLiteral("0");
  bool selectedDelivery_ = false;
  OrderDetailModel selectedOrder_;
  bool loaded_ = false;
  bool loadedQueued_ = false;

  bool started_ = false;
  bool released_ = false;
  bool buildQueued_ = false;
  bool bodyDeferred_ = false;
  bool wasCovered_ = false;
  int builds_ = 0;
  int readRounds_ = 0;
};
