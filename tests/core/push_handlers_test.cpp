// The push handlers, handed messages directly (nothing attaches them to a messaging service on
// the desktop): what reaches the messages stream, the notifications they raise, and the
// request to bring the window to the front.
#include "core/async/platform_channel.h"
#include "core/services/local_notification_service.h"
#include "core/services/push_notification_service.h"

#include "support/test_support.h"

#include <QTest>
#include <QVariantMap>

using testing_support::await;
using testing_support::FakeChannel;
using testing_support::waitUntil;

struct PushHandlersForTesting {
  static QCoro::Task<> onMessage(PushMessage m) { return PushNotificationService::onMessageHandler(std::move(m)); }
  static QCoro::Task<> onMessageOpenApp(PushMessage m) {
    return PushNotificationService::onMessageOpenAppHandler(std::move(m));
  }
  static QCoro::Task<> background(PushMessage m) { return PushNotificationService::backgroundHandler(std::move(m)); }
};

namespace {

PushMessage message(QMap<QString, QString> data, std::optional<QString> title = std::nullopt,
                    std::optional<QString> body = std::nullopt) {
  PushMessage m;
  m.data = std::move(data);
  if (title || body) m.notification = PushMessage::Notification{std::move(title), std::move(body)};
  return m;
}

QMap<QString, QString> dataOf(const char* json) { return {{QStringLiteral("data"), QString::fromUtf8(json)}}; }

}  // namespace

Q_DECLARE_METATYPE(PushMessage)

class PushHandlersTest : public QObject {
  Q_OBJECT

  QObject context_;
  QStringList messages_;

  // Waits a few turns so that every value added so far has reached the listener.
  QStringList delivered() {
    QTest::qWait(20);
    return messages_;
  }

 private slots:
  void initTestCase() {
    PushNotificationService::messagesStream().listen(&context_, [this](const QString& m) { messages_ << m; });
  }
  void init() {
    await(LocalNotificationService::init());
    messages_.clear();
  }

  // A message while the application runs: a bare notification is shown; data carries the
  // action to the messages stream.
  void whileRunning() {
    await(PushHandlersForTesting::onMessage(message({}, QStringLiteral("Hola"), QStringLiteral("Mundo"))));
    QCOMPARE(LocalNotificationService::notificationIds(), QList<int>{0});
    QCOMPARE(LocalNotificationService::badgeCount().value(), std::optional<int>(1));
    QVERIFY(delivered().isEmpty());

    await(PushHandlersForTesting::onMessage(message({}, std::nullopt, QStringLiteral("sin título"))));
    await(PushHandlersForTesting::onMessage(message({})));
    QCOMPARE(LocalNotificationService::notificationIds(), QList<int>{0});  // nothing more shown

    await(PushHandlersForTesting::onMessage(message(dataOf(R"({"action":"newOrder"})"), QStringLiteral("Hola"))));
    QCOMPARE(delivered(), QStringList{"newOrder"});
    QCOMPARE(LocalNotificationService::notificationIds(), QList<int>{0});

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(PushHandlersForTesting::onMessage(message(dataOf("{no json")))));
  }

  void openedFromItsNotification() {
    await(PushHandlersForTesting::onMessageOpenApp(message({}, QStringLiteral("Tu pedido"))));
    await(PushHandlersForTesting::onMessageOpenApp(message(dataOf(R"({"action":"newOrder"})"))));
    QCOMPARE(delivered(), (QStringList{"Tu pedido", "Sin mensaje"}));
    QVERIFY(LocalNotificationService::notificationIds().isEmpty());
  }

  // In the background: a new order raises the critical notification under the order's id and
  // asks for the window; then the title (or "Sin mensaje") goes to the stream, twice for
  // another action.
  void inTheBackground_data() {
    QTest::addColumn<PushMessage>("push");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("foregroundRequests");
    QTest::addColumn<QStringList>("stream");
    QTest::newRow("new order, numeric id") << message(dataOf(R"({"action":"newOrder","Order":{"id":57}})"))
                                           << QList<int>{57} << 1 << QStringList{"Sin mensaje"};
    QTest::newRow("new order, id as text")
        << message(dataOf(R"({"action":"newOrder","Order":{"id":"58"}})"), QStringLiteral("Nueva orden"))
        << QList<int>{58} << 1 << QStringList{"Nueva orden"};
    QTest::newRow("another action") << message(dataOf(R"({"action":"closeOrder","Order":{"id":59}})"),
                                               QStringLiteral("Orden cerrada"))
                                    << QList<int>{} << 0 << QStringList{"Orden cerrada", "Orden cerrada"};
    QTest::newRow("no action") << message(dataOf(R"({"Order":{"id":60}})")) << QList<int>{} << 0
                               << QStringList{"Sin mensaje", "Sin mensaje"};
    QTest::newRow("no data") << message({}, QStringLiteral("Aviso")) << QList<int>{} << 0 << QStringList{"Aviso"};
  }
  void inTheBackground() {
    QFETCH(PushMessage, push);
    QFETCH(QList<int>, shown);
    QFETCH(int, foregroundRequests);
    QFETCH(QStringList, stream);
    FakeChannel launcher(QStringLiteral("bg_launcher"));
    await(PushHandlersForTesting::background(push));
    QCOMPARE(LocalNotificationService::notificationIds(), shown);
    QCOMPARE(LocalNotificationService::badgeCount().value(), std::optional<int>(int(shown.size())));
    QCOMPARE(int(launcher.calls().size()), foregroundRequests);
    for (const auto& call : launcher.calls()) {
      QCOMPARE(call.method, QStringLiteral("bringAppToForeground"));
      QCOMPARE(call.arguments.toMap(), (QVariantMap{{"action", QString()}, {"extras", QString()}}));
    }
    QCOMPARE(delivered(), stream);
  }

  // A new order without a usable id fails before anything is shown; without a plugin on
  // "bg_launcher" (the desktop has none) the call fails once the notification is up.
  void badNewOrders() {
    FakeChannel launcher(QStringLiteral("bg_launcher"));
    for (const char* json : {R"({"action":"newOrder","Order":{"id":"doce"}})", R"({"action":"newOrder","Order":{}})",
                             R"({"action":"newOrder"})", R"({"action":"newOrder","Order":{"id":1.5}})", "[1,2"})
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(PushNotificationService::checkMessage(message(dataOf(json)))));
    QVERIFY(LocalNotificationService::notificationIds().isEmpty());
    QVERIFY(launcher.calls().empty());
    QVERIFY(delivered().isEmpty());
  }
  void noForegroundPluginOnTheDesktop() {
    QVERIFY_THROWS_EXCEPTION(async::PlatformError, await(PushNotificationService::checkMessage(message(
                                                       dataOf(R"({"action":"newOrder","Order":{"id":61}})")))));
    QCOMPARE(LocalNotificationService::notificationIds(), QList<int>{61});
  }
};

QTEST_GUILESS_MAIN(PushHandlersTest)
#include "push_handlers_test.moc"
