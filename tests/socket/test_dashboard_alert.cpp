// The dashboard's alert end to end: a new order on the real channel rocks the logo and loops
// the sound; a tap on the logo silences it and empties the pending list.
#include "main.h"

#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/routes.h"

#include "sio_fixture.h"
#include "support/test_support.h"

#include <QNetworkProxy>
#include <QTest>

using namespace testing_support;
using sio_testing::SioServer;

namespace {

// Takes the app's own route table and swaps only the builder of "loading" for a bare widget, so
// the real "loading" page is never built. "home" keeps its real builder, which the cast to
// HomePage in the test relies on.
RouteTable quietRoutes() {
  RouteTable t = getRutas(prefs());
  for (auto& [name, builder] : t)
    if (name == QLatin1String("loading")) builder = [](const QVariant&) -> QWidget* { return new QWidget; };
  return t;
}

int count(const FakeChannel& ch, const QString& method) { return int(ch.methods().count(method)); }

class DashboardAlertTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(SioServer::ensureInstalled(), "socket.io is not installed in tools/demo-backend (npm ci)");
  }

  void aNewOrderLoopsTheAlertUntilTheLogoIsTapped() {
    TempPreferences store;
    FakePlatform platform;
    // The stored id is the prefix of the event names that count: with 57, "57-newOrder" rings and
    // "58-newOrder" does not.
    QCoro::waitFor(prefs().setRestaurantId(57));
    SioServer server;
    QVERIFY(server.start());

    MyApp app(nullptr, quietRoutes());
    app.resize(1280, 720);
    // Set before the home page opens, so that its service connects to this server. The lambda
    // holds the server by reference; declared earlier, the server outlives the app.
    app.setSocketServiceFactory([&] {
      socketio::ClientOptions fast;
      fast.reconnectionDelayMs = 10;
      fast.reconnectionDelayMaxMs = 50;
      return std::make_unique<SocketService>(server.baseUrl(), fast);
    });
    app.show();
    app.navigator()->pushReplacementNamed(QStringLiteral("home"));
    auto* home = qobject_cast<HomePage*>(app.navigator()->top()->content());
    QVERIFY(home);
    // Waits for the server's count too: an event emitted before the client has joined would reach
    // nobody.
    QVERIFY(waitUntil([&] { return app.hasSocketService() && server.clientCount() == 1; }));
    QVERIFY(!home->isAlerting());

    server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":901}}])");
    QVERIFY(waitUntil([&] { return home->isAlerting(); }));
    QVERIFY(waitUntil([&] { return count(platform.audio, "play") >= 1; }));
    const QVariantMap play = platform.audio.calls().back().arguments.toMap();
    QVERIFY(play.value("path").toString().endsWith("assets/noti.mp3"));
    QCOMPARE(platform.audio.methods().filter("setLoop").size() >= 1, true);

    // Another restaurant's order changes nothing.
    const int plays = count(platform.audio, "play");
    server.emitEvent(QStringLiteral("58-newOrder"), R"([{"data":{"order_id":5}}])");
    // An event that must have no effect gives nothing to wait for, hence a fixed time.
    QTest::qWait(100);
    QCOMPARE(app.socketService().pendingOrders().size(), 1);

    auto* logo = home->findChild<QWidget*>(QStringLiteral("rockingLogo"));
    QVERIFY(logo);
    QTest::mouseClick(logo, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !home->isAlerting(); }));
    QVERIFY(app.socketService().pendingOrders().isEmpty());
    QVERIFY(waitUntil([&] { return count(platform.audio, "stop") >= 1; }));
    // Leaves time for a late play to show up; the count compared was taken before the other
    // restaurant's order, so it covers that one too.
    QTest::qWait(50);
    QCOMPARE(count(platform.audio, "play"), plays);  // silent until the next order
  }
};

}  // namespace

// Widgets need a QApplication, which the guiless main would not create.
QTEST_MAIN(DashboardAlertTest)
#include "test_dashboard_alert.moc"
