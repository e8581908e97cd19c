// The client against an in-process server that misbehaves on purpose.
#include "core/socketio/socket_io_client.h"
#include "sio_fixture.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using sio_testing::FakeEngineServer;
using socketio::SocketIoClient;
using testing_support::waitUntil;

namespace {

// The delays are cut to 50 and 200 ms so that several retries fit into one test's waits. The 300
// ms time-out limits how long the client waits for a handshake. Fields not set here keep their
// defaults.
socketio::ClientOptions fastOptions() {
  socketio::ClientOptions o;
  o.reconnectionDelayMs = 50;
  o.reconnectionDelayMaxMs = 200;
  o.timeoutMs = 300;
  return o;
}

// Constructing the client is enough to start it: no test calls a connect method. Spies and
// handlers attached right after this call still catch the first signal, because network work needs
// the event loop to run first.
std::unique_ptr<SocketIoClient> clientOf(const FakeEngineServer& server) {
  return std::make_unique<SocketIoClient>(socketio::channelUrl(server.baseUrl()), fastOptions());
}

}  // namespace

// Qt Test runs these slots one by one, and each builds its own server and client, so no connection
// state passes between them. A slot ending in _data supplies the rows for the slot of the same
// name. The usual path is to wait for the connected signal, make the server misbehave, then
// compare the client's signals with the number of connections the server saw.
class SocketIoClientTest : public QObject {
  Q_OBJECT
 private slots:
  // A proxy set up on the machine could otherwise take the connections to the local server. The
  // setting covers the whole process, so it has to come before the first socket.
  void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
  void handshakeAndPingsOnly();
  void silenceAfterPingsIsALostConnection();
  void garbageIsIgnored();
  void eventsBeforeTheNamespaceAreDropped();
  void serverDisconnectIsRetriedUntilClosed();
  void reconnectionDelaysArePrecise();
  void deepFramesAreDroppedAndTheConnectionStays();
  void brokenConnectionIsRetried_data();
  void brokenConnectionIsRetried();
  void handshakeThatNeverComesIsRetried_data();
  void handshakeThatNeverComesIsRetried();
  void secureChannel();
};

// Leaves a good connection alone and checks what the client sends by itself: one WebSocket
// request, then bare pings.
void SocketIoClientTest::handshakeAndPingsOnly() {
  FakeEngineServer server;  // pingInterval 200, pingTimeout 200, answers pings
  auto client = clientOf(server);
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));

  // A single request shows that the client goes straight to WebSocket, with no polling request
  // before it.
  QCOMPARE(server.requestUrls().size(), 1);
  const QUrl url = server.requestUrls().first();
  QCOMPARE(url.path(), QStringLiteral("/socket.io/"));
  QCOMPARE(url.query(), QStringLiteral("EIO=3&transport=websocket"));
  // Both values come from the server's open packet, which shows that the client took over the
  // announced times.
  QCOMPARE(client->handshake().pingInterval, 200);
  QCOMPARE(client->handshake().pingTimeout, 200);

  // Well past the server's 400 ms limit: the pings and their pongs keep it up.
  QTest::qWait(1300);
  // Checked together with the signal and connection counts, so a drop followed by a quick
  // reconnection cannot pass for an unbroken connection.
  QVERIFY(client->isConnected());
  QCOMPARE(disconnected.count(), 0);
  QCOMPARE(server.connectionCount(), 1);
  const QStringList sent = server.received();
  // One ping every 200 ms gives about six in 1300 ms. The range of 4 to 7 leaves room for a slow
  // machine and for the moment the wait began.
  QVERIFY2(sent.size() >= 4 && sent.size() <= 7, qPrintable(sent.join(QLatin1Char(' '))));
  // The text 2 is the Engine.IO ping. Any other frame from the client, such as a namespace
  // connect, would fail here.
  for (const QString& frame : sent) QCOMPARE(frame, QStringLiteral("2"));
}

// The server keeps the socket open but stops answering pings, so the loss has to be noticed by the
// client's own timers.
void SocketIoClientTest::silenceAfterPingsIsALostConnection() {
  FakeEngineServer server;
  server.answerPings = false;
  auto client = clientOf(server);
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));
  // This clock starts when the test notices the connection, slightly after the client's timers may
  // have begun. The lower limit below is therefore 300 ms and not the full 200 + 200 = 400.
  QElapsedTimer elapsed;
  elapsed.start();
  QVERIFY(waitUntil([&] { return disconnected.count() == 1; }, 3000));
  // Lost after pingInterval + pingTimeout without a word from the server.
  QVERIFY2(elapsed.elapsed() >= 300 && elapsed.elapsed() < 1500, qPrintable(QString::number(elapsed.elapsed())));
  QCOMPARE(disconnected.first().first().toString(), QStringLiteral("ping timeout"));
  // Shows that a ping did go out, so the time-out followed an unanswered ping and not an idle
  // client.
  QVERIFY(server.received().contains(QStringLiteral("2")));
  // And the client comes back on its own.
  QVERIFY(waitUntil([&] { return connected.count() == 2; }, 3000));
  // Pings are still unanswered, so this second connection would be lost in its turn. The count is
  // taken as soon as it is up.
  QCOMPARE(server.connectionCount(), 2);
}

// Sends malformed, foreign and misplaced frames, then one valid event. The client must deliver
// that event once and keep the same connection throughout.
void SocketIoClientTest::garbageIsIgnored() {
  FakeEngineServer server;
  auto client = clientOf(server);
  QList<nlohmann::json> got;
  client->on(QStringLiteral("57-newOrder"), [&](const nlohmann::json& args) { got.append(args); });
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));

  // The list mixes unknown packet types, broken JSON, an event name that is a number, another
  // namespace, a binary event, a second open packet, a repeated connect and single odd characters.
  // The names 57-newOrderX and 157-newOrder contain the registered name, so a prefix or substring
  // match would be caught.
  const QStringList garbage = {QString(),
                               QStringLiteral("x"),
                               QStringLiteral("9"),
                               QStringLiteral("4"),
                               QStringLiteral("42"),
                               QStringLiteral("42{"),
                               QStringLiteral("42[5]"),
                               QStringLiteral(R"(42["57-newOrder",)"),
                               QStringLiteral(R"(42/admin,["57-newOrder",{}])"),
                               QStringLiteral(R"(451-["57-newOrder",{"_placeholder":true,"num":0}])"),
                               QStringLiteral(R"(0{"sid":"again","pingInterval":1,"pingTimeout":1})"),
                               QStringLiteral(R"(42["57-newOrderX",{}])"),
                               QStringLiteral(R"(42["157-newOrder",{}])"),
                               QStringLiteral("40"),
                               QString(QChar(0xFFFD)), QString(QChar(0))};
  for (const QString& frame : garbage) server.send(frame);
  // The length is given because the data holds a zero byte: 3 raw bytes and the 7 letters make 10.
  // Without it QByteArray would stop at the zero.
  server.sendBinary(QByteArray("\x04\xff\x00garbage", 10));
  // The valid event goes last. Frames arrive in order, so once it has been delivered the text
  // frames before it have been handled too.
  server.send(QStringLiteral(R"(42["57-newOrder",{"data":{"order_id":7}}])"));
  QVERIFY(waitUntil([&] { return !got.isEmpty(); }));
  QTest::qWait(600);  // a second open packet must not have shortened the ping times

  // Exactly one delivery: neither the similar names nor the /admin event reached the handler. The
  // handler gets an array of the arguments, without the event name.
  QCOMPARE(got.size(), 1);
  QVERIFY2(got.first() == nlohmann::json::parse(R"([{"data":{"order_id":7}}])"), got.first().dump().c_str());
  QVERIFY(client->isConnected());
  // The extra 40 in the list must not announce the connection a second time.
  QCOMPARE(connected.count(), 1);
  QCOMPARE(disconnected.count(), 0);
  QCOMPARE(server.connectionCount(), 1);
}

// The server holds back its 40, which leaves the client with a handshake but no namespace. An
// event arriving in that gap is lost for good, not kept for later.
void SocketIoClientTest::eventsBeforeTheNamespaceAreDropped() {
  FakeEngineServer server;
  server.sendConnect = false;
  auto client = clientOf(server);
  QStringList got;
  client->on(QStringLiteral("e"), [&](const nlohmann::json& args) { got.append(QString::fromStdString(args.dump())); });
  // The connected signal cannot be awaited here, as it comes only after the 40. The server's own
  // count is used instead.
  QVERIFY(waitUntil([&] { return server.connectionCount() == 1; }));
  // Gives the handshake time to finish, so that the missing 40 is the one thing that holds the
  // first event back.
  QTest::qWait(100);
  server.send(QStringLiteral(R"(42["e",1])"));
  server.send(QStringLiteral("40"));
  server.send(QStringLiteral(R"(42["e",2])"));
  QVERIFY(waitUntil([&] { return !got.isEmpty(); }));
  QTest::qWait(50);
  // Had the first event been queued, the list would read [1], [2].
  QCOMPARE(got, QStringList{QStringLiteral("[2]")});
}

// Compares the two ends of a connection: a 41 from the server leads to a retry, while close() from
// the application is final.
void SocketIoClientTest::serverDisconnectIsRetriedUntilClosed() {
  FakeEngineServer server;
  auto client = clientOf(server);
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));
  // The server sends the namespace away; the client comes back like after any other break.
  server.send(QStringLiteral("41"));
  QVERIFY(waitUntil([&] { return disconnected.count() == 1; }));
  QCOMPARE(disconnected.first().first().toString(), QStringLiteral("io server disconnect"));
  // The state has already changed by the time the signal is seen, so code reacting to disconnected
  // can rely on isConnected().
  QVERIFY(!client->isConnected());
  QVERIFY(waitUntil([&] { return connected.count() == 2; }, 3000));
  QCOMPARE(server.connectionCount(), 2);
  // The successful return set the count back to 0, so the next break starts again with the
  // shortest delay.
  QCOMPARE(client->reconnectAttempts(), 0);

  // Only the application closing the channel ends it.
  client->close();
  // There is no wait before this check: close() has to emit disconnected before it returns.
  QCOMPARE(disconnected.count(), 2);
  QCOMPARE(disconnected.last().first().toString(), QStringLiteral("io client disconnect"));
  // Four times the longest delay of 200 ms, so a reconnection timer left running would show up as
  // a third connection.
  QTest::qWait(800);
  QCOMPARE(server.connectionCount(), 2);
  QCOMPARE(connected.count(), 2);
}

// Measures real gaps between connection attempts, using a plain TCP server because no handshake is
// ever completed.
void SocketIoClientTest::reconnectionDelaysArePrecise() {
  // Each connection is accepted and dropped at once: the gaps between them are the delays.
  QTcpServer server;
  QVERIFY(server.listen(QHostAddress::LocalHost));
  QElapsedTimer clock;
  clock.start();
  QList<qint64> accepted;
  connect(&server, &QTcpServer::newConnection, this, [&] {
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied each
    // time.
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      // The time is taken before the abort, so that closing the socket does not add to the gap.
      accepted << clock.elapsed();
      socket->abort();
      socket->deleteLater();
    }
  });
  socketio::ClientOptions options;  // the standard delays: 1000 ms doubling to 5000 ms, spread by half
  // A fixed draw makes the delays predictable: 1000 + 0.99 * 0.5 * 1000 = 1495, then 2000 + 990 =
  // 2990. The third, 4000 + 1980 = 5980, is cut to 5000.
  options.random = [] { return 0.99; };  // always far above: 1495, 2990, then the cap
  SocketIoClient client(socketio::channelUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())), options);
  // Four connections give three gaps, which add up to 9485 ms, well inside the 15 seconds allowed.
  QVERIFY(waitUntil([&] { return accepted.size() == 4; }, 15000));
  const QList<int> delays{1495, 2990, 5000};
  for (qsizetype i = 0; i < delays.size(); ++i) {
    const qint64 gap = accepted.at(i + 1) - accepted.at(i);
    // A gap may run up to 60 ms over but never under. Qt's coarse timers may be off by 5 percent,
    // 250 ms on the longest delay, so the client needs a precise timer to pass.
    QVERIFY2(gap >= delays.at(i) && gap <= delays.at(i) + 60,
             qPrintable(QStringLiteral("delay %1: %2 ms").arg(delays.at(i)).arg(gap)));
  }
}

// Checks the nesting limit through a live connection: a frame at the limit is delivered, deeper
// ones vanish without a signal or a reconnection.
void SocketIoClientTest::deepFramesAreDroppedAndTheConnectionStays() {
  FakeEngineServer server;
  auto client = clientOf(server);
  QList<nlohmann::json> got;
  client->on(QStringLiteral("e"), [&](const nlohmann::json& args) { got.append(args); });
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));

  // The event's own array is the first level: 64 in all is the most a frame may nest.
  auto nested = [](int depth) {
    // For example, nested(3) gives 42["e",[[]]]: the event's array and two more inside it.
    return QStringLiteral(R"(42["e",)") + QString(depth - 1, QLatin1Char('[')) + QString(depth - 1, QLatin1Char(']')) +
           QLatin1Char(']');
  };
  server.send(nested(64));
  QVERIFY(waitUntil([&] { return got.size() == 1; }));
  const nlohmann::json* level = &got.first();
  int depth = 0;
  // Walks down the first elements. The arguments array counts as a step and the innermost empty
  // array does not, so 64 levels give 63 steps.
  while (level->is_array() && !level->empty()) {
    level = &level->front();
    ++depth;
  }
  QCOMPARE(depth, 63);  // the argument arrived whole, all its 63 levels
  // One level over the limit, then a depth that would exhaust the stack if anything recursed once
  // per level. The frame after them never closes its braces.
  server.send(nested(65));
  server.send(nested(100000));
  server.send(QStringLiteral(R"(42["e",)") + QString(100000, QLatin1Char('{')));
  // A normal event behind the refused frames shows that the client still reads the same
  // connection.
  server.send(QStringLiteral(R"(42["e",{"next":1}])"));
  QVERIFY(waitUntil([&] { return got.size() == 2; }));
  QTest::qWait(100);
  QCOMPARE(got.size(), 2);
  QVERIFY(got.last() == nlohmann::json::parse(R"([{"next":1}])"));
  QVERIFY(client->isConnected());
  QCOMPARE(connected.count(), 1);
  QCOMPARE(disconnected.count(), 0);
  QCOMPARE(server.connectionCount(), 1);
}

// The two rows expect the same reason, so the application cannot tell a close packet from a
// dropped socket.
void SocketIoClientTest::brokenConnectionIsRetried_data() {
  QTest::addColumn<bool>("closePacket");
  QTest::addColumn<QString>("reason");
  QTest::newRow("close packet") << true << QStringLiteral("transport close");
  QTest::newRow("connection dropped") << false << QStringLiteral("transport close");
}

void SocketIoClientTest::brokenConnectionIsRetried() {
  QFETCH(bool, closePacket);
  QFETCH(QString, reason);
  FakeEngineServer server;
  auto client = clientOf(server);
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  QVERIFY(waitUntil([&] { return connected.count() == 1; }));
  // One row ends the connection with an Engine.IO packet, the other by cutting it off underneath
  // the protocol.
  if (closePacket)
    server.send(QStringLiteral("1"));
  else
    server.dropConnection();
  QVERIFY(waitUntil([&] { return disconnected.count() == 1; }));
  QCOMPARE(disconnected.first().first().toString(), reason);
  // The delay is at most 200 ms, so 3 seconds leaves plenty of room for the reconnection itself.
  QVERIFY(waitUntil([&] { return connected.count() == 2; }, 3000));
  QCOMPARE(server.connectionCount(), 2);
  QCOMPARE(client->reconnectAttempts(), 0);  // counted again from the start
}

void SocketIoClientTest::handshakeThatNeverComesIsRetried_data() {
  QTest::addColumn<QString>("openFrame");
  QTest::newRow("no open packet") << QString();
  QTest::newRow("open packet without times") << QStringLiteral(R"(0{"sid":"x"})");
}

// The transport works but the handshake does not, so the client must give up on each connection by
// itself and try again.
void SocketIoClientTest::handshakeThatNeverComesIsRetried() {
  QFETCH(QString, openFrame);
  FakeEngineServer server;
  // Set before the client exists, so the very first connection already gets it.
  server.openFrame = openFrame;
  auto client = clientOf(server);  // time-out 300 ms
  QSignalSpy connected(client.get(), &SocketIoClient::connected);
  QSignalSpy disconnected(client.get(), &SocketIoClient::disconnected);
  // Three connections mean two retries. Each costs at most about 300 ms of time-out and 200 ms of
  // delay, so 4 seconds is ample.
  QVERIFY(waitUntil([&] { return server.connectionCount() >= 3; }, 4000));
  QCOMPARE(connected.count(), 0);
  QCOMPARE(disconnected.count(), 0);  // never connected, so never disconnected
  // The server was reached each time and the count still grew: reaching it without a handshake
  // does not reset the delays.
  QVERIFY(client->reconnectAttempts() >= 2);
  // Once the server behaves, the client gets in.
  server.openFrame = QStringLiteral(R"(0{"sid":"ok","upgrades":[],"pingInterval":200,"pingTimeout":200})");
  // Nothing tells the client of the change. The next retry picks up the new open packet.
  QVERIFY(waitUntil([&] { return connected.count() == 1; }, 4000));
}

// Connects to the same TLS server twice, with the certificate first unknown and then trusted, so
// trust is the difference between the two results.
void SocketIoClientTest::secureChannel() {
  // A throw-away certificate for localhost, made for this run.
  QTemporaryDir dir;
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2", "-subj", "/CN=localhost",
                 "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
  // A machine without a usable openssl skips the test instead of failing it. waitForFinished also
  // returns false when the program could not be started.
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) QSKIP("openssl could not make a certificate");
  QFile certFile(dir.filePath("cert.pem"));
  QFile keyFile(dir.filePath("key.pem"));
  QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
  const QSslCertificate cert(&certFile, QSsl::Pem);
  // The algorithm must match the EC key requested above, or the key would come out null.
  const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
  QVERIFY(!cert.isNull() && !key.isNull());
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(cert);
  tls.setPrivateKey(key);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks nothing of the client

  FakeEngineServer server(&tls);
  QVERIFY(server.baseUrl().startsWith(QStringLiteral("https://")));
  {
    // Not trusted yet: the client does not get in, and keeps trying.
    SocketIoClient client(socketio::channelUrl(server.baseUrl()), fastOptions());
    QSignalSpy connected(&client, &SocketIoClient::connected);
    // A refused certificate counts as a failed attempt like any other and leads to a retry.
    QVERIFY(waitUntil([&] { return client.reconnectAttempts() >= 2; }, 5000));
    QCOMPARE(connected.count(), 0);
  }
  // The default configuration belongs to the whole process, so it is kept here and put back at the
  // end.
  const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = original;
  // The certificate is self-signed, so it acts as its own authority once it is added here.
  trusting.addCaCertificate(cert);
  QSslConfiguration::setDefaultConfiguration(trusting);
  {
    // Made after the default has changed, because a new default does not reach TLS sockets that
    // already exist.
    SocketIoClient client(socketio::channelUrl(server.baseUrl()), fastOptions());
    QCOMPARE(client.url().scheme(), QStringLiteral("wss"));
    QSignalSpy connected(&client, &SocketIoClient::connected);
    QStringList got;
    client.on(QStringLiteral("e"), [&](const nlohmann::json& args) { got.append(QString::fromStdString(args.dump())); });
    QVERIFY(waitUntil([&] { return connected.count() == 1; }, 5000));
    server.send(QStringLiteral(R"(42["e",{"ok":1}])"));
    QVERIFY(waitUntil([&] { return !got.isEmpty(); }));
    // dump() without arguments writes compact JSON, so the text can be compared exactly.
    QCOMPARE(got.first(), QStringLiteral(R"([{"ok":1}])"));
  }
  QSslConfiguration::setDefaultConfiguration(original);
}

// Runs with a QCoreApplication, which supplies the event loop the sockets need without requiring a
// display.
QTEST_GUILESS_MAIN(SocketIoClientTest)
#include "test_socketio_client.moc"
