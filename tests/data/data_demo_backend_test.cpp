// End to end against the real stand-in backend (tools/demo-backend): the providers as pages
// make them, the configured backend address, the real connectivity check.
#include "core/config/app_config.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "core/config/constants.h"
#include "request_table.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class DataDemoBackendTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    useNoProxy();
    const QString server = QStringLiteral(REPO_SOURCE_DIR "/tools/demo-backend/server.js");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (!QFileInfo::exists(server)) QSKIP("tools/demo-backend/server.js is not in this tree");
    if (node.isEmpty()) QSKIP("node is not installed");
    if (!QFileInfo::exists(QStringLiteral(REPO_SOURCE_DIR "/tools/demo-backend/node_modules")))
      QSKIP("run `npm ci` in tools/demo-backend first");
    process_.setProgram(node);
    process_.setArguments({server, QStringLiteral("--port"), QStringLiteral("0")});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    QVERIFY(process_.waitForStarted(5000));
    const QRegularExpression ready(QStringLiteral("demo-backend listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QString address;
    QVERIFY(testing_support::waitUntil(
        [&] {
          while (process_.canReadLine()) {
            const auto m = ready.match(QString::fromUtf8(process_.readLine()));
            if (m.hasMatch()) address = m.captured(1);
          }
          return !address.isEmpty();
        },
        10000));
    address_ = address;
    AppConfig::instance().setOverride(QStringLiteral("backend_url"), address);
    AppConfig::instance().setOverride(QStringLiteral("maker_url"), address);
  }

  void cleanupTestCase() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(3000)) process_.kill();
    }
  }

  void loginAndTheDashboardReads() {
    testing_support::TempPreferences p;
    auto user = std::make_shared<RestaurantUserProvider>();
    const auto login = awaitTask(user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("demo1234"),
                                             QString(), QStringLiteral("hotel")));
    QCOMPARE(summary(login), QStringLiteral("ok:true"));
    QCOMPARE(prefs().getRestaurantId(), 57);
    QCOMPARE(prefs().getUserId(), 301);
    QCOMPARE(prefs().getCiudadId(), 3);
    QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Taquería El Fogón"));

    auto orders = std::make_shared<OrderProvider>();
    const auto active = awaitTask(orders->getOrders(prefs().getRestaurantId()));
    QVERIFY2(active.isSuccess() && !active.value().isEmpty(), qPrintable(summary(active)));
    QVERIFY(awaitTask(user->getTodayIndicators(57)).isSuccess());
    QVERIFY(awaitTask(user->isOweningMoney(57)).isSuccess());
    auto notifications = std::make_shared<NotificationsProvider>();
    QVERIFY(awaitTask(notifications->getNotifications(3, 301)).isSuccess());
    auto versions = std::make_shared<VersionsProvider>();
    QVERIFY(awaitTask(versions->getActualVersion(QStringLiteral(APP_PACKAGE_NAME))).isSuccess());
    QCOMPARE(summary(awaitTask(versions->getActualWindowsVersion())), QStringLiteral("ok:2.0.63"));
  }

  // Every operation of the request table, as we send it, is taken by the stand-in: no error of
  // the task and no server error. (The table's ids are not all demo ids, and its pictures are
  // not images, so a refusal with 400 is an answer too.)
  void everyOperationIsAnswered_data() {
    QTest::addColumn<int>("row");
    const auto& table = requestTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) QTest::newRow(table[i].name) << i;
  }
  void everyOperationIsAnswered() {
    QFETCH(int, row);
    testing_support::TempPreferences p;
    resetDemo();
    DataEnv env(address_);
    const QString outcome = awaitTask(requestTable()[row].call(env));
    const bool answered = !outcome.contains(QStringLiteral("Error de servidor")) && !outcome.startsWith(QStringLiteral("sent:5"));
    QVERIFY2(answered, qPrintable(outcome));
    resetDemo();
  }

  // Our multipart form as the stand-in reads it: a real picture becomes the logo.
  void logoUpload() {
    testing_support::TempPreferences p;
    resetDemo();
    DataEnv env(address_);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = env.dir.filePath(QStringLiteral("logo nuevo.png"));
    QVERIFY(picture.save(path));
    QCOMPARE(awaitTask(env.user->uploadPhoto(path, 57, true)), 1);
    QVERIFY(!prefs().getRestaurantProfileImg().isEmpty());
    resetDemo();
  }

  void wrongPasswordIsRefused() {
    testing_support::TempPreferences p;
    auto user = std::make_shared<RestaurantUserProvider>();
    const auto login = awaitTask(user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("otra"),
                                             QString(), QStringLiteral("hotel")));
    QCOMPARE(summary(login), QStringLiteral("fail:Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente."));
    QCOMPARE(prefs().getRestaurantId(), 0);
  }

 private:
  void resetDemo() {
    http::HttpClient client;
    const auto reply = awaitTask(client.post(address_ + QStringLiteral("/demo/reset"), headerHTTP(), "{}"));
    QCOMPARE(reply.status, 200);
  }

  QProcess process_;
  QString address_;
};

QTEST_MAIN(DataDemoBackendTest)
#include "data_demo_backend_test.moc"
