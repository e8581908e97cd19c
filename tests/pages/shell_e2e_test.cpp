// The start-up path end to end against the stand-in backend: the real root view, routes,
// pages and data layer; only the plugins are fakes.
#include "core/config/app_config.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/login/login_page.h"
#include "presentation/pages/required_update/required_update_page.h"
#include "support/test_support.h"

#include <QCoro/QCoroNetworkReply>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

// Qt Test runs initTestCase and cleanupTestCase once and init and cleanup around each test. So one
// server process serves all the tests, while its data, the preferences and the fakes start afresh
// each time.
class ShellE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Requests go straight to the local server, even on a machine with a proxy configured.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QString dir = qEnvironmentVariable("DEMO_BACKEND_DIR");
    const QString node = qEnvironmentVariable("NODE_EXECUTABLE");
    // A skip here, before anything has started, skips every test in the class.
    if (node.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/server.js")))
      QSKIP("The stand-in backend (tools/demo-backend/server.js) or node is missing: end-to-end checks skipped.");
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules")))
      QSKIP("tools/demo-backend has no node_modules: run `npm ci` there (scripts/setup does it).");
    server_.setProgram(node);
    server_.setArguments({dir + QStringLiteral("/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
    // Standard error stays out of readLine below, so a warning from node cannot be taken for the
    // address line.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    QVERIFY(server_.waitForStarted(5000));
    QVERIFY(waitUntil([&] { return server_.canReadLine(); }, 10000));
    const QString line = QString::fromUtf8(server_.readLine()).trimmed();
    QVERIFY2(line.startsWith(QStringLiteral("demo-backend listening on ")), qPrintable(line));
    // The address is the last word of the line. With port 0 it is known only now, so the overrides
    // below have to follow, and both must come before the first MyApp.
    base_ = line.section(QLatin1Char(' '), -1);
    for (const char* key : {"backend_url", "image_url", "maker_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
  }

  void cleanupTestCase() {
    // Nothing is running if initTestCase skipped.
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(3000);
    }
  }

  void init() {
    temp_.emplace();
    platform_.emplace();
    // Without a 200 here the test function does not run.
    QVERIFY(post(QStringLiteral("/demo/reset"), QJsonObject()));
  }
  void cleanup() {
    // The test's MyApp was local to its function and is already gone, so the fakes outlive the app
    // that uses them.
    platform_.reset();
    temp_.reset();
  }

  void firstStartLoginAndRestart() {
    {
      // The inner scope destroys this app before the next is built. The preferences belong to
      // temp_, which lives until cleanup, so the session carries over.
      MyApp app;
      startApp(app);
      // The whole route list is compared, so a page left underneath would fail too.
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"login"}; }, 10000), qPrintable(names(app).join(',')));
      login(app, QStringLiteral("demo@zorpraduvere.com"));
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000), qPrintable(names(app).join(',')));
      QCOMPARE(prefs().getRestaurantId(), 57);
      QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Taquería El Fogón"));
    }
    const int loginsBefore = requests(QStringLiteral("/login"));
    QCOMPARE(loginsBefore, 1);
    {
      // Restart with the stored session: straight to the orders tab.
      MyApp app;
      startApp(app);
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000), qPrintable(names(app).join(',')));
    }
    // Still 1: a silent second login during the restart would make it 2.
    QCOMPARE(requests(QStringLiteral("/login")), loginsBefore);
    // Counts both runs since the reset; only a minimum is fixed.
    QVERIFY(requests(QStringLiteral("/restaurant/getRestaurantInfo")) >= 1);
  }

  void blockedRestaurant() {
    {
      MyApp app;
      startApp(app);
      QVERIFY(waitUntil([&] { return names(app) == QStringList{"login"}; }, 10000));
      login(app, QStringLiteral("bloqueado@zorpraduvere.com"));  // a blocked account logs in like any other
      QVERIFY(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000));
      QCOMPARE(prefs().getRestaurantId(), 58);
    }
    // The block shows only at this second start, which finds the stored session of account 58.
    MyApp app;
    startApp(app);
    QVERIFY2(waitUntil([&] { return names(app) == QStringList{"blockeduser"}; }, 10000), qPrintable(names(app).join(',')));
  }

  void newerDesktopVersion() {
    QJsonObject config;
    config.insert(QStringLiteral("windows_version"), QStringLiteral("2.1.0"));
    // Posted before the app exists, so that its start-up already meets the newer version.
    QVERIFY(post(QStringLiteral("/demo/config"), config));
    MyApp app;
    startApp(app);
    QVERIFY(waitUntil([&] { return names(app) == QStringList{"requiredupdate"}; }, 10000));
    auto* page = qobject_cast<RequiredUpdatePage*>(app.navigator()->top()->content());
    QVERIFY(page);
    QCOMPARE(page->version(), QStringLiteral("2.1.0"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("actualizar")), Qt::LeftButton);
    // The fake launcher records the call, so no browser opens.
    QVERIFY(waitUntil([&] { return platform_->urlLauncher.methods().contains(QStringLiteral("launch")); }));
    QCOMPARE(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString(),
             base_ + QStringLiteral("/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v2.1.0.exe"));
    // The page stays after the click: the download does not let the user past it.
    QCOMPARE(names(app), QStringList{"requiredupdate"});
  }

 private:
  static QStringList names(MyApp& app) { return app.navigator()->routeNames(); }

  static void startApp(MyApp& app) {
    app.resize(1280, 720);
    app.show();
  }

  static void login(MyApp& app, const QString& email) {
    QWidget* page = nullptr;
    // The lambda also stores the page it finds, for use after the wait.
    QVERIFY(waitUntil([&] { return (page = app.navigator()->findChild<LoginPage*>()) != nullptr; }));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), email);
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
  }

  bool post(const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // Without an HTTP answer the attribute is empty and converts to 0, giving false.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
  }

  // How many REST requests of a path the backend has received.
  int requests(const QString& path) {
    QNetworkReply* reply = nam_.get(QNetworkRequest(QUrl(base_ + QStringLiteral("/demo/requests"))));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    // Takes a bare array or an object with the array under "data"; anything else counts as 0
    // requests.
    const QJsonArray list = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("data")).toArray();
    int n = 0;
    for (const auto& v : list)
      if (v.toObject().value(QStringLiteral("path")).toString() == path) ++n;
    return n;
  }

  QProcess server_;
  QString base_;
  QNetworkAccessManager nam_;
  // Optional, so that init can build a new one for each test while this object lives on.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(ShellE2ETest)
#include "shell_e2e_test.moc"
