// Desktop notifications against a notification server of our own on a private session bus
// (ctest starts this program under dbus-run-session), with the bus but no server, and with no
// bus at all. Which cases run is chosen on the command line.
#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/services/local_notification_service.h"
#include "core/services/push_notification_service.h"

#include "support/child_process.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using testing_support::await;
using testing_support::waitUntil;

// Drives the notification service through showing, replacing, tapping and removing, and compares
// the ids and badge it keeps itself with the calls a fake server recorded. The service is reached
// through static methods, so its state is shared by the cases of one run, and they call init()
// before they show anything. The fake server is a child process that is questioned over the same
// bus, through a control object of its own. Pushes enter by checkMessage() or, through the struct
// here, straight at the message handler.
struct PushHandlersForTesting {
  static QCoro::Task<> onMessage(PushMessage m) { return PushNotificationService::onMessageHandler(std::move(m)); }
};

namespace {

// Passed in as arguments by some cases, but the push case expects the service to produce these
// same texts itself, so they must match its wording exactly.
const QString kTitle = QStringLiteral("Nueva orden en tu bandeja");
const QString kBody = QStringLiteral("Hola, tienes una nueva orden en tu bandeja de comercio.");

// Counts what reaches the streams of badges and taps.
struct Listener {
  // The lists of badges the cases expect begin with 0, a value from before the first show, so a
  // listener must be made before the first show to collect the whole run.
  Listener() {
    LocalNotificationService::badgeStream().listen(&context, [this](const int& v) { badges.append(v); });
    LocalNotificationService::onNotifications().listen(&context, [this](const std::optional<QString>& p) {
      taps.append(p);
    });
  }
  // The receiver for both subscriptions. Being a QObject it also makes Listener impossible to
  // copy, which suits lambdas that hold this.
  QObject context;
  QList<int> badges;
  // An entry without a value is still a tap, one that carried no payload, so the size counts taps
  // and not payloads.
  QList<std::optional<QString>> taps;
};

// The calls the notification layer makes, and the ids and badge it keeps, whatever answers.
void showAndRemoveComplete() {
  await(LocalNotificationService::init());
  Listener listener;
  await(LocalNotificationService::showBasicNotification(5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
  await(LocalNotificationService::showCriticalNotification(7, kTitle, kBody, QStringLiteral("Zorp Raduvere")));
  await(LocalNotificationService::showBasicNotification(5));
  // Each show appends its id, even one already in the list.
  QCOMPARE(LocalNotificationService::notificationIds(), (QList<int>{5, 7, 5}));
  await(LocalNotificationService::removeNotification(5));  // one occurrence
  // The first 5 is the one taken out: 5, 7, 5 becomes 7, 5 and not 5, 7.
  QCOMPARE(LocalNotificationService::notificationIds(), (QList<int>{7, 5}));
  await(LocalNotificationService::removeAllNotification());
  QVERIFY(LocalNotificationService::notificationIds().isEmpty());
  // Badge values may arrive after the calls have completed, so wait for the count before
  // comparing: the starting 0 and one for each of the three shows.
  QVERIFY(waitUntil([&] { return listener.badges.size() == 4; }));
  QCOMPARE(listener.badges, (QList<int>{0, 1, 2, 3}));
  // The badge counts shows, not what is still open, so it stays at 3 with the id list empty.
  QCOMPARE(LocalNotificationService::badgeCount().value(), std::optional<int>(3));  // untouched by the removals
}

}  // namespace

// withoutABus() and withoutTheServer() need opposite states of the session bus, and a process
// keeps one sessionBus() connection, so they can't both pass in a single run.
class NotificationsTest : public QObject {
  Q_OBJECT

 private slots:
  // The identity the notifications are registered under, from the settings.
  void identity() {
    await(LocalNotificationService::init());
    const NotificationIdentity& id = LocalNotificationService::settings();
    QCOMPARE(id.appName, QStringLiteral("Comercio Zorp Raduvere"));
    // The same value is expected in the desktop-entry hint of each notification sent to the
    // server.
    QCOMPARE(id.appUserModelId, AppConfig::instance().toastAppId());
    QVERIFY(id.appUserModelId.endsWith(QStringLiteral(".restaurants")));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                .match(id.activatorGuid)
                .hasMatch());
  }

  // DBUS_SESSION_BUS_ADDRESS points nowhere.
  void withoutABus() {
    // Guards the setting: with a bus present the calls below would complete too and prove nothing
    // about its absence.
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    showAndRemoveComplete();
  }

  // A session bus on which no notification server runs.
  void withoutTheServer() {
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The bus is up but nobody owns the name, so here it is the calls to the server that fail, not
    // the connection.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")));
    showAndRemoveComplete();
  }

  void againstTheServer() {
    QProcess daemon;
    testing_support::endWithThisProcess(daemon);
    daemon.start(QStringLiteral(FAKE_NOTIFICATION_DAEMON), QStringList());
    // The daemon prints a line once it can be used; a call made earlier could find nobody at the
    // name.
    QVERIFY(daemon.waitForReadyRead(testing_support::kHelperStartGuardMs));
    QCOMPARE(daemon.readLine().trimmed(), QByteArray("ready"));
    QDBusInterface control(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/control"),
                           QStringLiteral("org.restaurant.test.FakeNotifications"));
    QVERIFY(control.isValid());
    // Asks the daemon afresh each time, which lets the waits below poll it. Each line is one
    // recorded call as a JSON object, oldest first.
    auto calls = [&] {
      QList<QJsonObject> out;
      const QDBusReply<QStringList> reply = control.call(QStringLiteral("Calls"));
      for (const QString& line : reply.value()) out << QJsonDocument::fromJson(line.toUtf8()).object();
      return out;
    };
    auto openIds = [&] { return QDBusReply<QStringList>(control.call(QStringLiteral("Open"))).value(); };

    await(LocalNotificationService::init());
    Listener listener;
    await(LocalNotificationService::showBasicNotification(5, QStringLiteral("Orden lista"), QStringLiteral("La orden 5 salió"),
                                                          QStringLiteral("Zorp Raduvere")));
    await(LocalNotificationService::showCriticalNotification(7, kTitle, kBody, QStringLiteral("Zorp Raduvere")));
    // Both calls must have been recorded before shown[0] and shown[1] are read.
    QVERIFY(waitUntil([&] { return calls().size() == 2; }));
    const QList<QJsonObject> shown = calls();
    const struct {
      QString summary;
      QString body;
    } expected[] = {{QStringLiteral("Orden lista"), QStringLiteral("La orden 5 salió")}, {kTitle, kBody}};
    for (int i = 0; i < 2; ++i) {
      const QJsonObject& c = shown[i];
      QCOMPARE(c["method"].toString(), QStringLiteral("Notify"));
      QCOMPARE(c["appName"].toString(), QStringLiteral("Comercio Zorp Raduvere"));
      QCOMPARE(c["summary"].toString(), expected[i].summary);
      QCOMPARE(c["body"].toString(), expected[i].body);
      // 0 asks for a new notification; the id of an open one would replace it.
      QCOMPARE(c["replacesId"].toInt(), 0);
      QCOMPARE(c["appIcon"].toString(), QString());
      // -1 leaves the time on screen to the server.
      QCOMPARE(c["expireTimeout"].toInt(), -1);
      // Keys and labels alternate, so this is one action, "default", with an empty label. It is
      // the one a click on the notification itself invokes.
      QCOMPARE(c["actions"].toVariant().toStringList(), (QStringList{"default", ""}));
      QCOMPARE(c["hints"].toObject()["desktop-entry"].toString(), AppConfig::instance().toastAppId());
    }
    // The server hands out ids of its own, unrelated to 5 and 7. They are kept to check that later
    // calls are translated to them.
    const int server5 = shown[0]["id"].toInt();
    const int server7 = shown[1]["id"].toInt();
    QVERIFY(server5 != server7);

    // The same id again replaces what it showed; a third id is a notification of its own.
    await(LocalNotificationService::showBasicNotification(5, QStringLiteral("Orden lista"), QStringLiteral("otra vez")));
    await(LocalNotificationService::showBasicNotification(9, QStringLiteral("Aviso"), QStringLiteral("nueve")));
    QVERIFY(waitUntil([&] { return calls().size() == 4; }));
    // Finds a call by its text, so the checks don't depend on which of the two shows was recorded
    // first.
    auto byBody = [&](const QString& body) {
      for (const QJsonObject& c : calls())
        if (c["body"].toString() == body) return c;
      return QJsonObject();
    };
    // The second show under 5 names the server's earlier id as the one to replace and gets the
    // same id back.
    QCOMPARE(byBody(QStringLiteral("otra vez"))["replacesId"].toInt(), server5);
    QCOMPARE(byBody(QStringLiteral("otra vez"))["id"].toInt(), server5);
    const int server9 = byBody(QStringLiteral("nueve"))["id"].toInt();
    QVERIFY(server9 != server5 && server9 != server7);
    // Four shows leave three open, since the second 5 took the place of the first, while the
    // service's own list below still has four entries.
    QCOMPARE(openIds().size(), 3);
    QCOMPARE(LocalNotificationService::notificationIds(), (QList<int>{5, 7, 5, 9}));

    // A tap signal from anyone but the notification server is ignored.
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    // Path, interface, member and id are all those of a real tap on notification 7, so only the
    // sender can tell it apart.
    forged << uint(server7) << QStringLiteral("default");
    QVERIFY(QDBusConnection::sessionBus().send(forged));
    // There is no event to wait for when nothing should happen, so the signal gets a fixed time to
    // arrive.
    QTest::qWait(200);
    QVERIFY(listener.taps.isEmpty());

    // A click on a shown notification reaches the tap stream, without a payload.
    control.call(QStringLiteral("Click"), uint(server7));
    QVERIFY(waitUntil([&] { return listener.taps.size() == 1; }));
    QCOMPARE(listener.taps.first(), std::optional<QString>());

    // Removing closes on the server what was shown under the id; removing all closes the rest.
    await(LocalNotificationService::removeNotification(5));
    // Read without waiting: the close has reached the server by the time the removal completes.
    QCOMPARE(calls().last()["method"].toString(), QStringLiteral("CloseNotification"));
    QCOMPARE(calls().last()["id"].toInt(), server5);
    // 5, 7, 5, 9 loses its first 5. The other 5 stays in the list although the one notification
    // shown under that id is already closed.
    QCOMPARE(LocalNotificationService::notificationIds(), (QList<int>{7, 5, 9}));
    await(LocalNotificationService::removeAllNotification());
    QCOMPARE(calls().last()["method"].toString(), QStringLiteral("CloseNotification"));
    // Of the ids left, 7, 5 and 9, the last has its notification closed last.
    QCOMPARE(calls().last()["id"].toInt(), server9);
    QVERIFY(openIds().isEmpty());
    QVERIFY(LocalNotificationService::notificationIds().isEmpty());
    QVERIFY(waitUntil([&] { return listener.badges.size() == 5; }));
    // Four shows up to here, the replacing one included, on top of the starting 0.
    QCOMPARE(listener.badges, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(LocalNotificationService::badgeCount().value(), std::optional<int>(4));

    // A show followed at once by a removal closes that very notification.
    async::fireAndForget(LocalNotificationService::showBasicNotification(11, QStringLiteral("x"), QStringLiteral("y")));
    // The show was started but not awaited, so its server id may still be unknown when the removal
    // begins. An empty list of open ids proves that the removal does not overlook it.
    await(LocalNotificationService::removeAllNotification());
    QVERIFY(openIds().isEmpty());

    // A new order by push raises the alert with its texts.
    {
      testing_support::FakeChannel launcher(QStringLiteral("bg_launcher"));
      PushMessage push;
      // The order travels as JSON text inside the "data" entry, not as separate entries of the
      // map.
      push.data.insert(QStringLiteral("data"), QStringLiteral(R"({"action":"newOrder","Order":{"id":62}})"));
      // The daemon keeps its record from the steps above, so the new call is counted from here.
      const qsizetype before = calls().size();
      await(PushNotificationService::checkMessage(push));
      QVERIFY(waitUntil([&] { return calls().size() == before + 1; }));
      QCOMPARE(calls().last()["summary"].toString(), kTitle);
      QCOMPARE(calls().last()["body"].toString(), kBody);
      QCOMPARE(openIds().size(), 1);
      await(LocalNotificationService::removeAllNotification());
      QVERIFY(openIds().isEmpty());
    }

    // The server goes away: everything still completes.
    daemon.terminate();
    // Wait for the exit, or the next show might still reach the server.
    QVERIFY(daemon.waitForFinished(5000));
    await(LocalNotificationService::showBasicNotification(12, QStringLiteral("x"), QStringLiteral("y")));
    await(LocalNotificationService::removeAllNotification());
    // The ids are dropped even though no server was there to confirm a close.
    QVERIFY(LocalNotificationService::notificationIds().isEmpty());
  }

  // A platform notification whose texts look like markup: a server that reads the body as
  // markup gets it escaped, any other gets it as it is; the summary is plain text for both.
  void markupInAPlatformNotification_data() {
    // Passed to the daemon as its command line, which sets the abilities it reports.
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    const QString hostile = QStringLiteral("<img src=\"file:///etc/passwd\"/> <a href='x'>Ana</a> & <b>");
    // Angle brackets, double quotes and ampersands become entities and single quotes stay. Each is
    // escaped once: "<b>" gives "&lt;b&gt;", not "&amp;lt;b&amp;gt;".
    QTest::newRow("body-markup") << QStringList{QStringLiteral("body-markup")}
                                 << QStringLiteral("&lt;img src=&quot;file:///etc/passwd&quot;/&gt; &lt;a href='x'&gt;Ana&lt;/a&gt; "
                                                   "&amp; &lt;b&gt;");
    QTest::newRow("plain server") << QStringList{} << hostile;
  }
  // Both rows can run in one process, each with a new daemon, so abilities remembered from the
  // first server would make the second row fail.
  void markupInAPlatformNotification() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    QProcess daemon;
    testing_support::endWithThisProcess(daemon);
    daemon.start(QStringLiteral(FAKE_NOTIFICATION_DAEMON), capabilities);
    QVERIFY(daemon.waitForReadyRead(testing_support::kHelperStartGuardMs));
    QCOMPARE(daemon.readLine().trimmed(), QByteArray("ready"));
    QDBusInterface control(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/control"),
                           QStringLiteral("org.restaurant.test.FakeNotifications"));
    auto calls = [&] { return QDBusReply<QStringList>(control.call(QStringLiteral("Calls"))).value(); };
    await(LocalNotificationService::init());
    PushMessage push;
    push.notification = PushMessage::Notification{QStringLiteral("<b>Pedido</b> de Ana & Luis"),
                                                  QStringLiteral("<img src=\"file:///etc/passwd\"/> <a href='x'>Ana</a> & <b>")};
    // Only the notification part is filled in and data stays empty, so the texts shown can come
    // from nowhere else.
    await(PushHandlersForTesting::onMessage(push));
    QVERIFY(waitUntil([&] { return calls().size() == 1; }));
    const QJsonObject shown = QJsonDocument::fromJson(calls().first().toUtf8()).object();
    QCOMPARE(shown["summary"].toString(), QStringLiteral("<b>Pedido</b> de Ana & Luis"));
    QCOMPARE(shown["body"].toString(), body);
    await(LocalNotificationService::removeAllNotification());
    daemon.terminate();
    // The bus name is free again once the daemon has exited, so the next row's daemon can take it.
    QVERIFY(daemon.waitForFinished(5000));
  }
};

// Needs no display. Names of cases given as arguments limit the run to those, which is how each
// bus setting gets its own.
QTEST_GUILESS_MAIN(NotificationsTest)
#include "notifications_test.moc"
