// The order channel against the real socket.io 2.5.1 server.
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "sio_fixture.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <unistd.h>

using sio_testing::FakeEngineServer;
using sio_testing::SioServer;
using testing_support::waitUntil;

namespace {

// What the service prints to the debug console (stderr) while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    file_.open();
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(file_.handle(), 2);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QStringList lines() {
    std::fflush(stderr);
    QFile f(file_.fileName());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

 private:
  QTemporaryFile file_;
  int saved_ = -1;
};

socketio::ClientOptions fastOptions() {
  socketio::ClientOptions o;
  o.reconnectionDelayMs = 10;
  o.reconnectionDelayMaxMs = 50;
  o.timeoutMs = 2000;
  return o;
}

void storeRestaurant(qint64 id) { QCoro::waitFor(UserPreferencesRepositoryImpl::instance().setRestaurantId(id)); }

// Counts the service's notifications and the client's connection changes.
struct Watch {
  explicit Watch(SocketService& s)
      : changed(&s, &ChangeNotifier::changed),
        connected(&s.client(), &socketio::SocketIoClient::connected),
        disconnected(&s.client(), &socketio::SocketIoClient::disconnected) {}
  QSignalSpy changed;
  QSignalSpy connected;
  QSignalSpy disconnected;
};

QString orderIdOf(const QVariant& entry) { return entry.toMap().value(QStringLiteral("order_id")).toString(); }

QByteArray newOrder(int id) { return QStringLiteral(R"([{"data":{"order_id":%1}}])").arg(id).toUtf8(); }

// How long each break lasted: from the client's disconnection to its next connection.
struct Breaks {
  explicit Breaks(SocketService& s) {
    QObject::connect(&s.client(), &socketio::SocketIoClient::disconnected, &s, [this] { away.start(); });
    QObject::connect(&s.client(), &socketio::SocketIoClient::reconnectScheduled, &s, [this](int ms) { scheduled << ms; });
    QObject::connect(&s.client(), &socketio::SocketIoClient::connected, &s, [this] {
      if (away.isValid()) {
        lasted << away.elapsed();
        waits << scheduled;
      }
      scheduled.clear();
    });
  }
  QElapsedTimer away;
  QList<qint64> lasted;
  QList<QList<int>> waits;  // each break's waits before an attempt, as the client scheduled them
  QList<int> scheduled;
};

}  // namespace

class SocketServiceTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init() { storeRestaurant(57); }
  void eventsByNameAndPendingOrders();
  void followsTheStoredRestaurant();
  void clientPingsOutliveTheServersTimeout();
  void serverThatStopsAnsweringIsLost();
  void serverRestartIsFollowedWithinTheBackoff();
  void hundredRestartsInARow();
  void namespaceDisconnectIsFollowed();
  void serverStopsAndStartsAgain();
  void deepEventsAreDroppedAndTheNextArrives();
  void pendingListFollowsTheReads_data();
  void pendingListFollowsTheReads();
  void aReconnectionAfterALossAsksForARead();

 private:
  std::unique_ptr<testing_support::TempPreferences> prefs_;
};

void SocketServiceTest::initTestCase() {
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  QVERIFY2(SioServer::ensureInstalled(), "socket.io is not installed in tools/demo-backend (npm ci)");
  prefs_ = std::make_unique<testing_support::TempPreferences>();
}

void SocketServiceTest::eventsByNameAndPendingOrders() {
  SioServer server;
  QVERIFY(server.start());
  StderrCapture console;
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  QCOMPARE(watch.changed.count(), 1);  // the connection itself
  QCOMPARE(service.listenedRestaurantId(), 57);

  // Each emit is followed by a marker event: events keep their order on the connection, so once
  // the marker is seen, everything before it has been handled.
  int markers = 0;
  service.client().on(QStringLiteral("marker"), [&](const nlohmann::json&) { ++markers; });
  auto emitThenSync = [&](const QString& name, const QByteArray& args) {
    const int before = watch.changed.count();
    const int wanted = markers + 1;
    server.emitEvent(name, args);
    server.emitEvent(QStringLiteral("marker"));
    return waitUntil([&] { return markers == wanted; }) ? watch.changed.count() - before : -1;
  };

  // The backend sends the order id as a number.
  QCOMPARE(emitThenSync(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":7,"client":"Taquería"}}])"), 1);
  QCOMPARE(service.pendingOrders().size(), 1);
  QCOMPARE(service.pendingOrders().first().toMap().value(QStringLiteral("client")).toString(),
           QStringLiteral("Taquería"));
  // Another restaurant's events, and names that only look alike, are not ours.
  QCOMPARE(emitThenSync(QStringLiteral("58-newOrder"), R"([{"data":{"order_id":9}}])"), 0);
  QCOMPARE(emitThenSync(QStringLiteral("157-newOrder"), R"([{"data":{"order_id":9}}])"), 0);
  QCOMPARE(emitThenSync(QStringLiteral("57-neworder"), R"([{"data":{"order_id":9}}])"), 0);
  QCOMPARE(service.pendingOrders().size(), 1);
  // A courier's events notify without touching the list.
  QCOMPARE(emitThenSync(QStringLiteral("57-assignedOrder"), R"([{"data":{"order_id":7}}])"), 1);
  QCOMPARE(emitThenSync(QStringLiteral("57-closeOrder"), "[]"), 1);
  QCOMPARE(service.pendingOrders().size(), 1);
  // The same order twice is one entry (still notified); a text id and a payload without
  // "data" are kept.
  QCOMPARE(emitThenSync(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":7}}])"), 1);
  emitThenSync(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":"8"}}])");
  emitThenSync(QStringLiteral("57-newOrder"), R"([{"order_id":10}])");
  QCOMPARE(service.pendingOrders().size(), 3);
  QCOMPARE(service.pendingOrders().at(2), QVariant(QVariantMap()));

  QSignalSpy changed(&service, &ChangeNotifier::changed);
  service.removePendingOrder(QStringLiteral("7"));
  QCOMPARE(service.pendingOrders().size(), 2);
  QCOMPARE(orderIdOf(service.pendingOrders().at(0)), QStringLiteral("8"));
  service.removePendingOrder(QStringLiteral("8"));
  service.removePendingOrder(QStringLiteral("999"));
  service.removePendingOrder(QString());  // the empty entry has no order id
  QCOMPARE(service.pendingOrders().size(), 1);
  QCOMPARE(changed.count(), 4);  // notified also when nothing was removed
  service.restartPendingOrder();
  service.restartPendingOrder();
  QVERIFY(service.pendingOrders().isEmpty());
  QCOMPARE(changed.count(), 6);

  const QStringList printed = console.lines();
  for (const char* line : {"Movil conectado al socket", "acaba de caer una nueva orden", "un rider acepto la orden",
                           "un rider cerro la orden"})
    QVERIFY2(printed.contains(QString::fromUtf8(line)), line);
  QCOMPARE(printed.count(QStringLiteral("acaba de caer una nueva orden")), 4);

  server.kill();
  QVERIFY(waitUntil([&] { return watch.disconnected.count() == 1; }));
  QVERIFY(console.lines().contains(QStringLiteral("Movil desconectado del socket")));
}

void SocketServiceTest::followsTheStoredRestaurant() {
  SioServer server;
  QVERIFY(server.start());
  storeRestaurant(0);  // no session yet: the id 0
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  server.emitEvent(QStringLiteral("0-newOrder"), R"([{"data":{"order_id":1}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));

  // A login stores restaurant 57: its events count, the old list goes.
  storeRestaurant(57);
  QVERIFY(service.pendingOrders().isEmpty());
  server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":2}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));

  // Logout and login as restaurant 58, while no page reads the list: the first event decides.
  storeRestaurant(0);
  storeRestaurant(58);
  const int before = watch.changed.count();
  server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":3}}])");
  server.emitEvent(QStringLiteral("58-assignedOrder"));
  QVERIFY(waitUntil([&] { return watch.changed.count() == before + 1; }));
  QVERIFY(service.pendingOrders().isEmpty());  // 57's earlier order and its new one are gone
  QCOMPARE(service.listenedRestaurantId(), 58);
  server.emitEvent(QStringLiteral("58-newOrder"), R"([{"data":{"order_id":4}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));
  QCOMPARE(orderIdOf(service.pendingOrders().first()), QStringLiteral("4"));
  // Nothing changes on the wire: the one connection stayed.
  QCOMPARE(watch.connected.count(), 1);
  QCOMPARE(server.clientCount(), 1);
}

void SocketServiceTest::clientPingsOutliveTheServersTimeout() {
  SioServer server;  // pingInterval 300, pingTimeout 300: a silent client is dropped after 600 ms
  QVERIFY(server.start());

  // Control: a bare WebSocket that never pings is dropped by this server.
  QWebSocket bare;
  QSignalSpy bareGone(&bare, &QWebSocket::disconnected);
  bare.open(socketio::channelUrl(server.baseUrl()));
  QVERIFY(!server.waitForLine(QStringLiteral("disconnect ping timeout"), 3000).isEmpty());
  QVERIFY(waitUntil([&] { return bareGone.count() == 1; }));

  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  QTest::qWait(2000);
  QCOMPARE(watch.disconnected.count(), 0);
  QCOMPARE(server.clientCount(), 1);
  QCOMPARE(server.lines().filter(QRegularExpression(QStringLiteral("^disconnect"))).size(), 1);  // the bare one
  server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":5}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));
  QCOMPARE(watch.connected.count(), 1);
}

void SocketServiceTest::serverThatStopsAnsweringIsLost() {
  SioServer server;
  QVERIFY(server.start());
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }, 15000));

  // The client takes pingInterval + pingTimeout (600 ms) without a frame from the server as a
  // lost connection. Measured from the last frame it received (one already on its way still
  // arrives after the freeze), against a timer of the test of the same kind started at the
  // same frame: on a loaded machine both fire late together, and lateness is not mistaken for
  // a slow client.
  QWebSocket* socket = service.client().findChild<QWebSocket*>();
  QVERIFY(socket);
  QElapsedTimer sinceLastFrame;
  QTimer reference;
  reference.setSingleShot(true);
  int frames = 0;
  qint64 referenceFired = -1;
  qint64 lost = -1;
  connect(socket, &QWebSocket::textMessageReceived, &service, [&] {
    ++frames;
    sinceLastFrame.start();
    referenceFired = -1;
    reference.start(600);
  });
  connect(&reference, &QTimer::timeout, &service, [&] { referenceFired = sinceLastFrame.elapsed(); });
  connect(&service.client(), &socketio::SocketIoClient::disconnected, &service, [&] { lost = sinceLastFrame.elapsed(); });
  QVERIFY(waitUntil([&] { return frames >= 2; }, 15000));  // pongs come back

  server.stopAnswering();  // the connection stays open, nothing comes back
  QVERIFY(waitUntil([&] { return watch.disconnected.count() == 1; }, 15000));
  QCOMPARE(watch.disconnected.first().first().toString(), QStringLiteral("ping timeout"));
  QVERIFY(waitUntil([&] { return referenceFired >= 0; }, 15000));
  const QString times = QStringLiteral("lost %1 ms after the last frame, the test's 600 ms timer fired at %2 ms")
                            .arg(lost)
                            .arg(referenceFired);
  // Not before the silence (a coarse timer may fire 5 % early), and when 600 ms have gone by.
  qInfo("%s", qPrintable(times));
  QVERIFY2(lost >= 570 && lost <= referenceFired + 100, qPrintable(times));
  QCOMPARE(watch.changed.count(), 2);

  server.resume();
  QVERIFY(waitUntil([&] { return watch.connected.count() == 2; }, 15000));
  server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":6}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }, 15000));
}

void SocketServiceTest::serverRestartIsFollowedWithinTheBackoff() {
  SioServer server;
  QVERIFY(server.start());
  // The standard delays: 1000 ms doubling to 5000 ms, spread by half.
  SocketService service(server.baseUrl(), socketio::ClientOptions{});
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));

  const int port = server.port();
  server.kill();
  QVERIFY(waitUntil([&] { return watch.disconnected.count() == 1; }));
  QTest::qWait(2500);  // some attempts fail while the server is away
  QVERIFY(service.client().reconnectAttempts() >= 1);

  SioServer again(SioServer::Options{port, 25000, 20000});
  QVERIFY(again.start());
  QElapsedTimer back;
  back.start();
  QVERIFY(waitUntil([&] { return watch.connected.count() == 2; }, 8000));
  QVERIFY2(back.elapsed() <= 5000 + 500, qPrintable(QString::number(back.elapsed())));
  QCOMPARE(service.client().reconnectAttempts(), 0);

  again.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":11}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));
}

void SocketServiceTest::hundredRestartsInARow() {
  SioServer server;
  QVERIFY(server.start());
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));

  for (int i = 1; i <= 100; ++i) {
    QVERIFY(server.restart());
    QVERIFY2(waitUntil([&] { return watch.connected.count() == i + 1; }, 5000), qPrintable(QString::number(i)));
  }
  QCOMPARE(watch.disconnected.count(), 100);
  server.emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":12}}])");
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));
  QCOMPARE(server.clientCount(), 1);
  // The broken connections are gone, not piling up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(service.client().findChildren<QWebSocket*>().size(), 1);
}

// The backend (or the stand-in, as it stops) disconnects the namespace on purpose: the service
// comes back after the first of the standard delays, and the next order arrives.
void SocketServiceTest::namespaceDisconnectIsFollowed() {
  SioServer server;
  QVERIFY(server.start());
  SocketService service(server.baseUrl(), socketio::ClientOptions{});
  Watch watch(service);
  Breaks breaks(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));

  for (int round = 1; round <= 20; ++round) {
    const bool close = round % 2 == 0;  // with and without closing the connection as well
    server.kick(close);
    QVERIFY2(waitUntil([&] { return watch.connected.count() == round + 1; }, 4000), qPrintable(QString::number(round)));
    QCOMPARE(watch.disconnected.last().first().toString(), QStringLiteral("io server disconnect"));
    // Back after one wait of 1000 ms spread by half (however long the handshake took on a
    // loaded machine); a coarse timer may end 5 % early.
    const QList<int> waits = breaks.waits.last();
    QVERIFY2(waits.size() == 1 && waits.first() >= 500 && waits.first() <= 1500,
             qPrintable(QStringLiteral("round %1: waits %2").arg(round).arg(waits.size() == 1 ? waits.first() : -waits.size())));
    QVERIFY2(breaks.lasted.last() >= waits.first() * 95 / 100, qPrintable(QStringLiteral("round %1: %2 ms").arg(round).arg(breaks.lasted.last())));
    server.emitEvent(QStringLiteral("57-newOrder"), newOrder(round));
    QVERIFY2(waitUntil([&] { return service.pendingOrders().size() == round; }), qPrintable(QString::number(round)));
    QCOMPARE(orderIdOf(service.pendingOrders().last()), QString::number(round));
  }
  QCOMPARE(watch.disconnected.count(), 20);
  QCOMPARE(server.clientCount(), 1);
}

// The server process stops normally (it disconnects its clients first) and a new one starts on
// the same port: every time the service comes back and receives the next order.
void SocketServiceTest::serverStopsAndStartsAgain() {
  auto server = std::make_unique<SioServer>();
  QVERIFY(server->start());
  const int port = server->port();
  SocketService service(server->baseUrl(), socketio::ClientOptions{});
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));

  for (int round = 1; round <= 20; ++round) {
    QVERIFY(server->stop());
    QVERIFY(waitUntil([&] { return watch.disconnected.count() == round; }));
    QCOMPARE(watch.disconnected.last().first().toString(), QStringLiteral("io server disconnect"));
    server = std::make_unique<SioServer>(SioServer::Options{port, 300, 300});
    QVERIFY(server->start());
    QElapsedTimer up;
    up.start();
    // At most the longest delay after the server is back.
    QVERIFY2(waitUntil([&] { return watch.connected.count() == round + 1; }, 8000), qPrintable(QString::number(round)));
    QVERIFY2(up.elapsed() <= 5000 + 250, qPrintable(QStringLiteral("round %1: %2 ms").arg(round).arg(up.elapsed())));
    server->emitEvent(QStringLiteral("57-newOrder"), newOrder(round));
    QVERIFY2(waitUntil([&] { return service.pendingOrders().size() == round; }), qPrintable(QString::number(round)));
  }
}

// A frame nested too deeply is dropped whole; the connection stays and delivers the next order.
// Also run on a 1 MB stack.
void SocketServiceTest::deepEventsAreDroppedAndTheNextArrives() {
  FakeEngineServer server;
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  // The frame's array, the argument and "data" are three levels; "x" nests the rest.
  auto order = [](int id, int depth) {
    return QStringLiteral(R"(42["57-newOrder",{"data":{"order_id":%1,"x":)").arg(id) +
           QString(depth - 3, QLatin1Char('[')) + QString(depth - 3, QLatin1Char(']')) + QStringLiteral("}}]");
  };
  server.send(order(1, 64));
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 1; }));
  QVariant level = service.pendingOrders().first().toMap().value(QStringLiteral("x"));
  int depth = 0;
  while (level.typeId() == QMetaType::QVariantList) {
    ++depth;
    const QVariantList list = level.toList();
    level = list.isEmpty() ? QVariant() : list.first();
  }
  QCOMPARE(depth, 61);
  server.send(order(2, 65));
  server.send(order(3, 100000));
  server.send(QStringLiteral(R"(42["57-newOrder",{"data":)") + QString(100000, QLatin1Char('{')));
  server.send(QString::fromUtf8("42[\"57-newOrder\"," + newOrder(4).mid(1)));
  QVERIFY(waitUntil([&] { return service.pendingOrders().size() == 2; }));
  QTest::qWait(100);
  QCOMPARE(service.pendingOrders().size(), 2);
  QCOMPARE(orderIdOf(service.pendingOrders().last()), QStringLiteral("4"));
  QCOMPARE(watch.connected.count(), 1);
  QCOMPARE(watch.disconnected.count(), 0);
  QCOMPARE(server.connectionCount(), 1);
}

// Steps, separated by ";": "e7" the event of order 7; "r 7w 8a" a successful read listing
// order 7 waiting and 8 answered ("r" alone: nothing listed); "tap" the logo; "x7" order 7
// answered here. Then the ids pending, and how many times the list grew (each rings).
void SocketServiceTest::pendingListFollowsTheReads_data() {
  QTest::addColumn<QString>("steps");
  QTest::addColumn<QString>("pending");
  QTest::addColumn<int>("rings");
  QTest::newRow("the first read takes what already waits") << "r 1w 2a" << "" << 0;
  QTest::newRow("an order only a read shows") << "r 1w; r 1w 2w" << "2" << 1;
  QTest::newRow("...on the first read after the event") << "e5; r 5w" << "5" << 1;
  QTest::newRow("already shown by its event") << "r; e5; r 5w" << "5" << 1;
  QTest::newRow("shown by its event, found again after a tap") << "r; e5; r 5w; tap; r 5w" << "" << 1;
  QTest::newRow("found by a read, its late event after a tap") << "r; r 5w; tap; e5" << "" << 1;
  QTest::newRow("already listed before the tap") << "r 5w; e5; tap; r 5w" << "" << 1;
  QTest::newRow("accepted elsewhere meanwhile") << "r; e5; r 5a" << "" << 1;
  QTest::newRow("found and answered elsewhere") << "r; r 5w; r 5a" << "" << 1;
  QTest::newRow("listed, then gone") << "r; e5; r 5w; r" << "" << 1;
  QTest::newRow("the event ahead of the list") << "r; e5; r; r 6w" << "5 6" << 2;
  QTest::newRow("two events of one order, answered here") << "r; e5; e5; x5" << "" << 1;
  QTest::newRow("one of two answered here") << "r; e5; e6; x5" << "6" << 2;
  QTest::newRow("one of two answered elsewhere") << "r; e5; r 5w 6w; r 5a 6w" << "6" << 2;
  QTest::newRow("two missed orders, oldest first") << "r 1a; r 3w 2w 1a" << "2 3" << 1;
}

void SocketServiceTest::pendingListFollowsTheReads() {
  QFETCH(QString, steps);
  QFETCH(QString, pending);
  QFETCH(int, rings);
  FakeEngineServer server;
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  int grew = 0;
  qsizetype size = 0;
  QObject::connect(&service, &ChangeNotifier::changed, &service, [&] {
    if (service.pendingOrders().size() > size) ++grew;
    size = service.pendingOrders().size();
  });
  for (const QString& raw : steps.split(QLatin1Char(';'))) {
    const QString step = raw.trimmed();
    if (step.startsWith(QLatin1Char('e'))) {
      const int before = watch.changed.count();
      server.send(QString::fromUtf8("42[\"57-newOrder\"," + newOrder(step.mid(1).toInt()).mid(1)));
      QVERIFY(waitUntil([&] { return watch.changed.count() > before; }));
    } else if (step.startsWith(QLatin1Char('r'))) {
      QList<SocketService::ListedOrder> listed;
      for (const QString& o : step.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        listed.append({o.chopped(1), o.endsWith(QLatin1Char('w'))});
      service.followActiveOrders(listed);
    } else if (step == QLatin1String("tap")) {
      service.restartPendingOrder();
    } else if (step.startsWith(QLatin1Char('x'))) {
      service.removePendingOrder(step.mid(1));
    }
  }
  QStringList ids;
  for (const QVariant& entry : service.pendingOrders()) ids << orderIdOf(entry);
  QCOMPARE(ids.join(QLatin1Char(' ')), pending);
  QCOMPARE(grew, rings);
}

// The first connection reads nothing more; one after a loss asks for a read of what was missed,
// until the next read.
void SocketServiceTest::aReconnectionAfterALossAsksForARead() {
  FakeEngineServer server;
  SocketService service(server.baseUrl(), fastOptions());
  Watch watch(service);
  QVERIFY(waitUntil([&] { return watch.connected.count() == 1; }));
  QVERIFY(service.isConnected());
  QVERIFY(!service.missedEventsReadDue());
  service.followActiveOrders({});
  server.dropConnection();
  QVERIFY(waitUntil([&] { return watch.disconnected.count() == 1; }));
  QVERIFY(!service.isConnected());
  QVERIFY(!service.missedEventsReadDue());
  QVERIFY(waitUntil([&] { return watch.connected.count() == 2; }));
  QVERIFY(service.missedEventsReadDue());
  // The order made meanwhile rings once the read shows it.
  QSignalSpy changed(&service, &ChangeNotifier::changed);
  service.followActiveOrders({{QStringLiteral("12"), true}});
  QVERIFY(!service.missedEventsReadDue());
  QCOMPARE(changed.count(), 1);
  QCOMPARE(service.pendingOrders().size(), 1);
  // A read that changes nothing notifies nobody.
  service.followActiveOrders({{QStringLiteral("12"), true}});
  QCOMPARE(changed.count(), 1);
  // Another restaurant stored: its first read is a baseline again.
  storeRestaurant(58);
  service.followActiveOrders({{QStringLiteral("40"), true}});
  QVERIFY(service.pendingOrders().isEmpty());
  service.followActiveOrders({{QStringLiteral("40"), true}, {QStringLiteral("41"), true}});
  QCOMPARE(service.pendingOrders().size(), 1);
}

QTEST_GUILESS_MAIN(SocketServiceTest)
#include "test_socket_service.moc"
