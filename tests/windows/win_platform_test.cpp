// The logic's platform services on Windows' own interfaces, under wine: the real-time channel
// over WinHTTP's WebSocket against the real Socket.IO 2.5.1 server (the stand-in backend that
// RESTAURANT_TEST_BACKEND names) and against servers that misbehave, the reachability check
// on Winsock, and the product version read from the program's version block.
#include "core/app_info.h"
#include "core/config/app_config.h"
#include "core/network_info.h"
#include "core/socketio/socket_io_client.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QString backend() { return qEnvironmentVariable("RESTAURANT_TEST_BACKEND"); }

socketio::ClientOptions fastOptions() {
  socketio::ClientOptions o;
  o.reconnectionDelayMs = 50;
  o.reconnectionDelayMaxMs = 200;
  o.timeoutMs = 400;
  return o;
}

// Runs the task's loop until it is done.
template <typename T>
T run(QCoro::Task<T> task) {
  std::optional<T> value;
  QEventLoop loop;
  auto body = [&]() -> QCoro::Task<> {
    value = co_await task;
    loop.quit();
  };
  auto started = body();
  if (!value) loop.exec();
  return *value;
}

QJsonObject postDemo(const QString& path, const QJsonObject& body) {
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(backend() + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  if (!finished.wait(10000)) return {};
  reply->deleteLater();
  return QJsonDocument::fromJson(reply->readAll()).object();
}

// A server that finishes the WebSocket handshake and then closes the connection with a close
// frame, as a server going down for good does.
class ClosingWebSocketServer : public QObject {
 public:
  ClosingWebSocketServer() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++accepted;
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
          const QByteArray request = socket->peek(socket->bytesAvailable());
          if (!request.contains("\r\n\r\n")) return;
          socket->readAll();
          QByteArray key;
          for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:")) key = line.mid(18).trimmed();
          const QByteArray accept =
              QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
          socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
          // A close frame, status 1001 (going away), unmasked as a server sends it.
          socket->write(QByteArray::fromHex("8802" "03e9"));
          socket->flush();
        });
      }
    });
  }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  int accepted = 0;

 private:
  QTcpServer server_;
};

// A server that takes connections and never answers.
class SilentServer : public QObject {
 public:
  SilentServer() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++accepted;
        sockets_.push_back(socket);
      }
    });
  }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  int accepted = 0;

 private:
  QTcpServer server_;
  std::vector<QTcpSocket*> sockets_;
};

}  // namespace

class WinPlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void channelCarriesTheBackendsEvents();
  void channelClosedByTheServerIsRetried();
  void silentServerIsDroppedAndRetried();
  void reachability_data();
  void reachability();
  void productVersionFromTheVersionBlock();
};

void WinPlatformTest::channelCarriesTheBackendsEvents() {
  if (backend().isEmpty()) QSKIP("RESTAURANT_TEST_BACKEND is not set");
  socketio::SocketIoClient client(socketio::channelUrl(backend()), fastOptions());
  QList<int> orders;
  client.on(QStringLiteral("57-newOrder"),
            [&](const nlohmann::json& args) {
              if (!args.empty() && args[0].contains("data")) orders << args[0]["data"].value("order_id", 0);
            });
  QSignalSpy connected(&client, &socketio::SocketIoClient::connected);
  QVERIFY(connected.wait(15000));
  QCOMPARE(client.handshake().pingInterval, 25000);

  const QJsonObject answer = postDemo(QStringLiteral("/demo/emit"),
                                      {{"event", "newOrder"}, {"restaurant_id", 57}, {"order_id", 4242}});
  QCOMPARE(answer.value("ok").toBool(), true);
  QTRY_COMPARE_WITH_TIMEOUT(orders, QList<int>{4242}, 10000);

  // A second event on the same connection: the receive loop goes on.
  postDemo(QStringLiteral("/demo/emit"), {{"event", "newOrder"}, {"restaurant_id", 57}, {"order_id", 4243}});
  QTRY_COMPARE_WITH_TIMEOUT(orders, (QList<int>{4242, 4243}), 10000);
  QCOMPARE(client.reconnectAttempts(), 0);
}

void WinPlatformTest::channelClosedByTheServerIsRetried() {
  ClosingWebSocketServer server;
  auto client = std::make_unique<socketio::SocketIoClient>(socketio::channelUrl(server.baseUrl()), fastOptions());
  // Each close is seen as the end of that connection, and a new one follows.
  QTRY_VERIFY_WITH_TIMEOUT(server.accepted >= 3, 15000);
  QVERIFY(!client->isConnected());
  client->close();
  const int afterClose = server.accepted;
  QTest::qWait(500);
  QCOMPARE(server.accepted, afterClose);
}

void WinPlatformTest::silentServerIsDroppedAndRetried() {
  SilentServer server;
  auto client = std::make_unique<socketio::SocketIoClient>(socketio::channelUrl(server.baseUrl()), fastOptions());
  // The handshake that never comes ends at the client's time-out, while WinHTTP still waits.
  QTRY_VERIFY_WITH_TIMEOUT(server.accepted >= 3, 15000);
  // Gone while a handshake waits: nothing is delivered to the client any more.
  client.reset();
  QTest::qWait(300);
}

void WinPlatformTest::reachability_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<bool>("reachable");
  QTest::newRow("loopback name") << QStringLiteral("localhost") << true;
  QTest::newRow("name that does not exist") << QStringLiteral("name-that-does-not-exist.invalid") << false;
}

void WinPlatformTest::reachability() {
  QFETCH(QString, host);
  QFETCH(bool, reachable);
  AppConfig::instance().setOverride(QStringLiteral("reachability_host"), host);
  NetworkInfo info;
  QCOMPARE(run(info.isConnected()), reachable);
}

void WinPlatformTest::productVersionFromTheVersionBlock() {
  qunsetenv("RESTAURANT_PRODUCT_VERSION");
  QCOMPARE(AppInfo::productVersion(), QStringLiteral("9.8.7+65"));
  run([]() -> QCoro::Task<bool> {
    co_await AppInfo::initializeAppInfo();
    co_return true;
  }());
  QCOMPARE(AppInfo::version(), QStringLiteral("9.8.7"));
  QCOMPARE(AppInfo::buildNumber(), QStringLiteral("65"));
}

QTEST_GUILESS_MAIN(WinPlatformTest)
#include "win_platform_test.moc"
