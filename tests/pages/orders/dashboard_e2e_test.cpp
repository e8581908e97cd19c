// The dashboard end to end against the stand-in backend: its real REST interface and its real
// Socket.IO 2.5.1 channel; only the plugins are fakes (the audio channel records the alert).
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/routes.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/swipe_row.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

RouteTable withoutStartChecks() {
  RouteTable t = getRutas(prefs());
  // Bound by reference, so the assignment changes the table itself; the other routes keep their
  // real builders.
  for (auto& [name, builder] : t)
    if (name == QLatin1String("loading")) builder = [](const QVariant&) -> QWidget* { return new QWidget; };
  return t;
}

// Counts exact matches of the method name. The cast to int lets QCOMPARE take it next to a plain
// int literal.
int count(const FakeChannel& ch, const QString& method) { return int(ch.methods().count(method)); }

}  // namespace

class DashboardE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(standIn_.start());
  }

  void init() {
    temp_.emplace();
    platform_.emplace();
    // A failed request comes back from post as an empty object, whose "ok" reads false, so a reset
    // that did not happen stops the test here.
    QVERIFY(post(QStringLiteral("/demo/reset"), QJsonObject()).value(QStringLiteral("ok")).toBool());
    // The demo account, signed in, with no reminder due.
    auto& p = prefs();
    await(p.setRestaurantId(57));
    await(p.setUserId(301));
    await(p.setCiudadId(3));
    await(p.setEstatusRestaurante(true));
    // A reminder dialog would become the navigator's top, which the tests read as the dashboard.
    noStartupRemindersDue();
  }
  void cleanup() {
    // The alert plays through the fake audio channel, so its pending work has to end before the
    // platform is taken away.
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
    platform_.reset();
    temp_.reset();
  }

  void aNewOrderOnTheChannelRocksTheLogoAndLoopsTheAlertUntilTapped() {
    MyApp app(nullptr, withoutStartChecks());
    HomePage* home = openDashboard(app);
    // The stand-in's active orders, newest first, in their states.
    QVERIFY(waitUntil([&] { return home->listView()->rowCount() == 5; }, 10000));
    OrderListView* list = home->listView();
    // Checked before they are dereferenced below, so a missing row fails the test instead of
    // crashing it.
    for (int i : {0, 1, 3}) QVERIFY(list->rowAt(i));
    QCOMPARE(list->rowAt(0)->kindText(), QStringLiteral("A DOMICILIO"));
    QVERIFY(list->rowAt(0)->isActive());
    QCOMPARE(list->rowAt(1)->kindText(), QStringLiteral("PARA RECOGER"));
    QVERIFY(list->rowAt(1)->isActive());
    QVERIFY(!list->rowAt(3)->isActive());
    QCOMPARE(list->rowAt(3)->kindIconColor(), QColor(0xFF, 0x98, 0x00));  // the courier took it
    QVERIFY(waitUntil([&] { return home->indicatorBand()->readView()->showing() == ReadView::Showing::Content; }));
    // An event sent before the channel is connected would reach nobody. The service is tested for
    // first because it does not exist from the start.
    QVERIFY(waitUntil([&] { return app.hasSocketService() && app.socketService().client().isConnected(); }, 10000));
    QVERIFY(!home->isAlerting());

    QJsonObject event;
    event.insert(QStringLiteral("event"), QStringLiteral("newOrder"));
    const QJsonObject answer = post(QStringLiteral("/demo/emit"), event);
    const QString id = QString::number(answer.value(QStringLiteral("order_id")).toInt());
    // toInt gives 0 for a missing value, so "0" means that the answer carried no order id.
    QVERIFY(id != QLatin1String("0"));
    QVERIFY(waitUntil([&] { return home->listView()->rowFor(id) != nullptr; }, 10000));
    // Compares widget pointers: the new order's own row is the first one.
    QCOMPARE(home->listView()->rowAt(0), home->listView()->rowFor(id));
    QVERIFY(home->isAlerting());
    QVERIFY(waitUntil([&] { return count(platform_->audio, "play") >= 1; }));
    QTest::qWait(300);
    const QStringList playing = platform_->audio.methods();
    // The alert sounds when its last "play" comes after its last "stop"; with no "stop" at all the
    // index is -1 and the check still holds. The pause before it gives a wrong early stop time to
    // show up.
    QVERIFY2(playing.lastIndexOf("play") > playing.lastIndexOf("stop"), qPrintable(playing.join(',')));

    QTest::mouseClick(home->findChild<QWidget*>(QStringLiteral("rockingLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !home->isAlerting(); }));
    QVERIFY(waitUntil([&] {
      const QStringList m = platform_->audio.methods();
      return m.lastIndexOf("stop") > m.lastIndexOf("play");
    }));
    // The tap clears what waits on the channel's side, not the list.
    QVERIFY(app.socketService().pendingOrders().isEmpty());
    QVERIFY(home->listView()->rowFor(id));  // the order stays listed
  }

  void aPickupOrderIsArchivedBySwiping() {
    MyApp app(nullptr, withoutStartChecks());
    HomePage* home = openDashboard(app);
    QVERIFY(waitUntil([&] { return home->listView()->rowCount() == 5; }, 10000));
    // The id is kept because positions shift once the row is gone.
    const QString pickup = home->listView()->orders().at(1).id;
    SwipeRow* swipe = home->listView()->swipeRowFor(pickup);
    QVERIFY(swipe);
    swipe->swipe(SwipeRow::Direction::EndToStart);
    // The swipe by itself opens a question; the order leaves the list after the button is pressed.
    QVERIFY(waitUntil([&] { return app.navigator()->top()->name() == QLatin1String("archiveConfirm"); }));
    QTest::mouseClick(app.navigator()->top()->content()->findChild<QPushButton*>(QStringLiteral("archiveYes")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return home->listView()->rowCount() == 4; }, 10000));
    // Four rows could also mean that another order went, so the id is looked up too.
    QCOMPARE(home->listView()->indexOf(pickup), -1);
  }

  void aRestaurantThatOwesSeesTheNoticeAndABlockedOneNoOrders() {
    QJsonObject debt;
    debt.insert(QStringLiteral("debe"), 1);
    debt.insert(QStringLiteral("comisiones"), 2150.75);
    debt.insert(QStringLiteral("limite"), 1500);
    // Posted before the application is built, so its first read already gets these figures. With a
    // limite of 1500, comisiones of 2150.75 hide the rows, while the 1620.0 used further down,
    // also above it, leave them visible.
    post(QStringLiteral("/demo/config"), debt);
    MyApp app(nullptr, withoutStartChecks());
    HomePage* home = openDashboard(app);
    QVERIFY(waitUntil([&] { return !home->listView()->disabledText().isEmpty(); }, 10000));
    QVERIFY(home->listView()->noticeShown());
    QVERIFY(!home->listView()->rowsShown());

    // Replaces the value under the same key; the other two stay as they were.
    debt.insert(QStringLiteral("comisiones"), 1620.0);
    post(QStringLiteral("/demo/config"), debt);
    // A new page reads the changed figures. The old home pointer belongs to the replaced page and
    // is not used from here on.
    app.navigator()->pushReplacementNamed(QStringLiteral("home"));
    auto* next = qobject_cast<HomePage*>(app.navigator()->top()->content());
    QVERIFY(next);
    QVERIFY(waitUntil([&] { return next->listView()->rowsBoxHeight() > 0; }, 10000));
    QVERIFY(next->listView()->disabledText().isEmpty());
  }

  void theSearchFindsAnOrderByItsFolio() {
    MyApp app(nullptr, withoutStartChecks());
    HomePage* home = openDashboard(app);
    QVERIFY(waitUntil([&] { return home->listView()->rowCount() == 5; }, 10000));
    const OrderModel newest = home->listView()->orders().first();
    OrderSearchDialog* dialog = home->crearEmergenteBuscador();
    QTest::keyClicks(dialog->field(), newest.id);
    QVERIFY(waitUntil([&] { return dialog->results()->showing() == ReadView::Showing::Content; }, 5000));
    // The folio shown after the # is the order's id.
    QCOMPARE(dialog->resultLine(), QStringLiteral("#") + newest.id + QStringLiteral(" - ") + newest.name);
  }

  void anOrderThatArrivesOnAnotherTabSoundsOnTheDashboard() {
    // A later start whose last tab was the history: the start checks open "record".
    await(prefs().setOnBorded());
    await(prefs().setMenuActivo(0));
    // Built with the default routes, because here the start checks have to run and choose the
    // page.
    MyApp app;
    app.resize(1280, 720);
    app.show();
    // Compares the whole stack, so no loading page may remain underneath.
    QVERIFY2(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"record"}; }, 10000),
             qPrintable(app.navigator()->routeNames().join(',')));
    // The channel listens already, on a page that never asks for it.
    QVERIFY(waitUntil([&] { return app.hasSocketService() && app.socketService().client().isConnected(); }, 10000));
    QJsonObject event;
    event.insert(QStringLiteral("event"), QStringLiteral("newOrder"));
    const QJsonObject answer = post(QStringLiteral("/demo/emit"), event);
    // One listener got the event, so the wait below is for an order that was really delivered.
    QCOMPARE(answer.value(QStringLiteral("clients")).toInt(), 1);
    QVERIFY(waitUntil([&] { return app.socketService().pendingOrders().size() == 1; }, 10000));
    // The order is kept as pending without a sound, since the dashboard is not open yet.
    QCOMPARE(count(platform_->audio, "play"), 0);

    // The dashboard sounds as soon as it shows.
    auto* bar = app.navigator()->top()->content()->findChild<NavigationBarPage*>();
    QVERIFY(bar);
    bar->tap(1);
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }));
    auto* home = qobject_cast<HomePage*>(app.navigator()->top()->content());
    QVERIFY(home);
    QVERIFY(waitUntil([&] { return home->isAlerting() && count(platform_->audio, "play") >= 1; }, 10000));
  }

  void aRunThatStaysOnTheLoginOpensNoConnection() {
    // Undoes the session that init stored; with restaurant 0 the start ends on the login.
    await(prefs().setRestaurantId(0));
    await(prefs().setOnBorded());
    MyApp app;
    app.resize(1280, 720);
    app.show();
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"login"}; }, 10000));
    // Gives a connection that comes late the time to appear.
    QTest::qWait(300);
    QVERIFY(!app.hasSocketService());
    // Seen from the stand-in: nobody listens.
    QJsonObject event;
    event.insert(QStringLiteral("event"), QStringLiteral("newOrder"));
    event.insert(QStringLiteral("order_id"), 1);
    // The default of -1 keeps a failed request, which has no "clients", from passing as zero
    // listeners.
    QCOMPARE(post(QStringLiteral("/demo/emit"), event).value(QStringLiteral("clients")).toInt(-1), 0);
  }

 private:
  // The page belongs to the navigator, so the pointer is good until that route is replaced. It is
  // null when the top is not a HomePage.
  HomePage* openDashboard(MyApp& app) {
    app.resize(1280, 720);
    app.show();
    app.navigator()->pushReplacementNamed(QStringLiteral("home"));
    return qobject_cast<HomePage*>(app.navigator()->top()->content());
  }

  // A request without an answer becomes an empty object, so callers see missing values as 0 or
  // false unless they pass another default.
  QJsonObject post(const QString& path, const QJsonObject& body) { return standIn_.post(path, body).value_or(QJsonObject()); }

  DemoBackend standIn_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(DashboardE2ETest)
#include "dashboard_e2e_test.moc"
