// The root view: the route table, the bottom bar, the application-wide objects and the
// handlers of tapped notifications and push messages.
#include "main.h"

#include "core/services/local_notification_service.h"
#include "core/services/push_notification_service.h"
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/bloc/switch_button_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/routes.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/navigation_bar_page.h"

#include "support/test_support.h"

#include <QApplication>
#include <QTest>

using namespace testing_support;

namespace {

// The real table with placeholders in place of the start page, so that nothing navigates
// by itself.
RouteTable quietRoutes() {
  // A copy of the table in which only the builder for loading is exchanged, so the names and their
  // order stay as in the real one. It reads prefs(), so a TempPreferences must exist first; init()
  // sees to that.
  RouteTable t = getRutas(prefs());
  for (auto& [name, builder] : t)
    if (name == QLatin1String("loading")) builder = [](const QVariant&) -> QWidget* { return new QWidget; };
  return t;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  // The counter is a child of the widget it watches, so it is deleted with it and needs no owner
  // in the case.
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the widget; true would stop it from painting.
    return false;
  }
};

class ShellTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TempPreferences> store;
  std::unique_ptr<FakePlatform> platform;

 private slots:
  // Runs before each case and each table row, so a tab or sub-role stored by one does not carry
  // over to the next. cleanup() takes the two down in the reverse order, after the case's own
  // widgets have gone.
  void init() {
    store = std::make_unique<TempPreferences>();
    platform = std::make_unique<FakePlatform>();
  }
  void cleanup() {
    platform.reset();
    store.reset();
  }

  void theTableHoldsThe31NamesInOrder() {
    const RouteTable t = getRutas(prefs());
    QStringList names;
    for (const auto& [name, builder] : t) names << name;
    QCOMPARE(names, (QStringList{"login", "loading", "requiredupdate", "blockeduser", "home", "profile", "record",
                                 "notifications", "rating", "changepass", "orderdetail", "legals", "balancePayment",
                                 "paymentResume", "bill", "mandados", "mandado_address", "coupons", "timing", "menus",
                                 "menusitems", "StorePage", "benefits", "menusschedules", "address", "TipsPage",
                                 "PaymentInfoPage", "privacy", "restaurantpicklocation", "restaurantpickimage",
                                 "restaurantpicklocationwindows"}));
    for (const auto& [name, builder] : t) {
      // Each page has to build without an argument, and is deleted before the next one is made.
      std::unique_ptr<QWidget> w(builder(QVariant()));
      QVERIFY2(w, qPrintable(name));
    }
  }

  void theRootViewStartsOnLoadingAndCreatesNothingUntilAsked() {
    MyApp app(nullptr, quietRoutes());
    app.resize(1280, 720);
    QCOMPARE(app.navigator()->routeNames(), QStringList{"loading"});
    QVERIFY(!app.hasSocketService());
    QVERIFY(!app.hasLocationBloc());
    QVERIFY(!app.hasRestaurantPaymentBloc());
    QVERIFY(!app.hasSwitchButtonBloc());
    // Asked for from the page's own content, the way a page gets at the shared objects. This call
    // is what creates the service, and the same instance must then come back from the app.
    SocketService& s = AppScope::of(app.navigator()->top()->content())->socketService();
    QVERIFY(app.hasSocketService());
    QCOMPARE(&app.socketService(), &s);  // one instance, kept
    app.switchButtonBloc();
    QVERIFY(app.hasSwitchButtonBloc());
    QVERIFY(!app.hasLocationBloc());
  }

  void theBottomBarStoresItsChoiceAndReplacesThePage_data() {
    QTest::addColumn<QString>("subrole");
    QTest::addColumn<int>("tapped");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("opened");
    QTest::newRow("history") << "" << 0 << 0 << "record";
    // With a sub-role set, the first tab gives neither the history nor index 0: it stores 1 and
    // opens home, like the orders tab.
    QTest::newRow("history of a sub-account") << "cajero" << 0 << 1 << "home";
    QTest::newRow("orders") << "" << 1 << 1 << "home";
    QTest::newRow("coupons") << "" << 2 << 2 << "coupons";
  }
  void theBottomBarStoresItsChoiceAndReplacesThePage() {
    QFETCH(QString, subrole);
    QFETCH(int, tapped);
    QFETCH(int, stored);
    QFETCH(QString, opened);
    QCoro::waitFor(prefs().setSubrole(subrole));
    Navigator nav;
    nav.setRouteTable(getRutas(prefs()));
    nav.pushNamed("profile");
    nav.pushNamed("rating");
    // The bar is placed by hand in the rating page, the top one, so a tap must exchange rating and
    // leave profile beneath it.
    auto* bar = new NavigationBarPage(prefs(), nav.top()->content());
    bar->tap(tapped);
    QCOMPARE(prefs().getMenuActivo(), qint64(stored));
    // Only the page that showed the bar is replaced.
    QCOMPARE(nav.routeNames(), (QStringList{"profile", opened}));
  }

  // Off the three tabs the bar shows the stored tab, and draws again when it changes.
  void theBottomBarFollowsTheStoredTab() {
    QCoro::waitFor(prefs().setMenuActivo(2));
    Navigator nav;
    nav.resize(400, 700);
    nav.setRouteTable(getRutas(prefs()));
    nav.pushNamed("rating");
    auto* bar = nav.top()->content()->findChild<NavigationBarPage*>();
    QVERIFY(bar);
    auto* counter = new PaintCounter(bar);
    nav.show();
    QVERIFY(waitUntil([&] { return counter->paints > 0; }));
    QCOMPARE(bar->selectedIndex(), 2);
    // Once the bar has gone quiet, only the change can paint it again.
    QVERIFY(waitUntil([&] {
      // Each round sets the count to zero and lets the event loop run for 100 ms. The wait ends
      // well only after a round with no paint, so the count is zero when the tab changes and a
      // later paint can be put down to it.
      counter->paints = 0;
      QTest::qWait(100);
      return counter->paints == 0;
    }));
    QCoro::waitFor(prefs().setMenuActivo(0));
    QVERIFY(waitUntil([&] { return counter->paints > 0; }));
    QCOMPARE(bar->selectedIndex(), 0);
  }

  void aNewOrderPushReplacesTheCurrentPage() {
    MyApp app(nullptr, quietRoutes());
    QCoro::waitFor(prefs().setMenuActivo(2));
    // A message other than newOrder must do nothing here, so there is no condition to wait for;
    // the case gives it 30 ms and checks that the page is the same.
    PushNotificationService::messagesStream().add(QStringLiteral("otra"));
    QTest::qWait(30);
    QCOMPARE(app.navigator()->routeNames(), QStringList{"loading"});
    PushNotificationService::messagesStream().add(QStringLiteral("newOrder"));
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }));
    QCOMPARE(prefs().getMenuActivo(), 1);
  }

  // Last of the root-view cases: the tap stream keeps its latest value for later listeners.
  void aTappedNotificationOpensTheDashboardOverTheCurrentPage() {
    MyApp app(nullptr, quietRoutes());
    // Tab 0 makes the first tap count: it stores 1 and puts home on top. The second tap finds 1
    // already stored, so the depth stays at 2.
    QCoro::waitFor(prefs().setMenuActivo(0));
    LocalNotificationService::onNotifications().add(QStringLiteral("x"));
    QVERIFY(waitUntil([&] { return app.navigator()->depth() == 2; }));
    QCOMPARE(app.navigator()->routeNames(), (QStringList{"loading", "home"}));
    QCOMPARE(prefs().getMenuActivo(), 1);
    // Already on the dashboard's tab: nothing opens.
    LocalNotificationService::onNotifications().add(QStringLiteral("y"));
    QTest::qWait(50);
    QCOMPARE(app.navigator()->depth(), 2);
  }

  void theSwitchHolderEmitsEveryFlagInOrder() {
    SwitchButtonBloc bloc;
    QVERIFY(dynamic_cast<const SwitchButtonInitialState*>(bloc.state().get()));
    QCOMPARE(bloc.state()->online, false);
    QList<bool> seen;
    connect(&bloc, &BlocBase::stateChanged, this, [&] { seen << bloc.state()->online; });
    bloc.add(std::make_shared<SwitchStatusEvent>(true));
    bloc.add(std::make_shared<SwitchStatusEvent>(false));
    // The third flag equals the first, and all three must be seen: no event may be merged with
    // another or skipped.
    bloc.add(std::make_shared<SwitchStatusEvent>(true));
    QVERIFY(waitUntil([&] { return seen.size() == 3; }));
    QCOMPARE(seen, (QList<bool>{true, false, true}));
    QVERIFY(dynamic_cast<const SwitchButtonSetState*>(bloc.state().get()));
  }

  void mainPreparesTheServicesThenShowsTheRootView() {
    QWidget host;
    host.resize(1280, 720);
    // The app is created as a child of host, so host deletes it at the end of the case.
    MyApp* app = QCoro::waitFor(appMain(&host));
    QVERIFY(app);
    QCOMPARE(prefs().filePath(), store->path());  // reopened on the test's own file
    QCOMPARE(qApp->styleSheet(), theme::applicationStyleSheet());
    QCOMPARE(app->parentWidget(), &host);
    QCOMPARE(prefs().getTokenFB(), QString());
    QCOMPARE(platform->audio.methods(), QStringList{"create"});
    QCOMPARE(app->navigator()->routeNames(), QStringList{"loading"});
  }
};

}  // namespace

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
