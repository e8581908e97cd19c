// End to end against the real stand-in backend (tools/demo-backend): the providers as pages
// make them, the configured backend address, the real connectivity check.
#include "core/config/app_config.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "data_test_env.h"
#include "support/test_support.h"

#include <QFileInfo>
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

  void wrongPasswordIsRefused() {
    testing_support::TempPreferences p;
    auto user = std::make_shared<RestaurantUserProvider>();
    const auto login = awaitTask(user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("otra"),
                                             QString(), QStringLiteral("hotel")));
    QCOMPARE(summary(login), QStringLiteral("fail:Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente."));
    QCOMPARE(prefs().getRestaurantId(), 0);
  }

 private:
  QProcess process_;
};

QTEST_MAIN(DataDemoBackendTest)
#include "data_demo_backend_test.moc"
