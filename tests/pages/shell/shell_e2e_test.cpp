// The start-up path end to end against the stand-in backend: the real root view, routes,
// pages and data layer; only the plugins are fakes.
#include "core/config/app_config.h"
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/shell/loading_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/utils/utils.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

// Runs the complete app window against a backend that is started once for the class, and judges it
// by the navigator's route names, the stored preferences and the requests the backend has
// recorded. `init` rebuilds the preferences and the fake plugins and resets the backend before
// each test. A test then puts its session, config or outage in place before it shows the app,
// since the start-up checks run by themselves from there. Building a second `MyApp` after the
// first has been destroyed plays a restart: the two share what the preferences and the backend
// kept.
class ShellE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // QSKIP returns from this slot at once, so the backend is not started, and it skips the tests
    // of the class instead of failing them.
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(backend_.start());
  }

  void cleanupTestCase() { backend_.stop(); }

  void init() {
    temp_.emplace();
    platform_.emplace();
    QVERIFY(backend_.post(QStringLiteral("/demo/reset"), QJsonObject()));
  }
  void cleanup() {
    // Waits before the fakes go, so that no pending home alert outlives them. On a timeout QVERIFY
    // returns here and the resets below are left out; `emplace` in the next `init` then destroys
    // the old objects itself.
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
    platform_.reset();
    temp_.reset();
  }

  void firstStartLoginAndRestart() {
    {
      // The inner scope ends this app before the next one is built, so the restart can know the
      // session from the preferences alone.
      MyApp app;
      startApp(app);
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"login"}; }, 10000), qPrintable(names(app).join(',')));
      login(app, QStringLiteral("demo@zorpraduvere.com"));
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000), qPrintable(names(app).join(',')));
      QCOMPARE(prefs().getRestaurantId(), 57);
      QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Taquería El Fogón"));
    }
    // The request log runs on over both starts, so the same count after the restart proves that
    // the session was used and no second login was sent.
    const int loginsBefore = backend_.requests(QStringLiteral("/login")).size();
    QCOMPARE(loginsBefore, 1);
    {
      // Restart with the stored session: straight to the orders tab.
      MyApp app;
      startApp(app);
      QVERIFY2(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000), qPrintable(names(app).join(',')));
    }
    QCOMPARE(backend_.requests(QStringLiteral("/login")).size(), loginsBefore);
    QVERIFY(backend_.requests(QStringLiteral("/restaurant/getRestaurantInfo")).size() >= 1);
  }

  void blockedRestaurant() {
    {
      MyApp app;
      startApp(app);
      QVERIFY(waitUntil([&] { return names(app) == QStringList{"login"}; }, 10000));
      noStartupRemindersDue();
      login(app, QStringLiteral("bloqueado@zorpraduvere.com"));  // a blocked account logs in like any other
      QVERIFY(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000));
      QCOMPARE(prefs().getRestaurantId(), 58);
      // Its notice opens a balance that asks for what the debt check says it owes, with "PAGAR".
      QWidget* notice = nullptr;
      // The notice is looked up anew at each poll: "home" may be on the stack before the notice is
      // built, and `findChild` gives null until then.
      QVERIFY(waitUntil([&] {
        notice = app.navigator()->findChild<QWidget*>(QStringLiteral("paymentNotice"));
        return notice && notice->isVisible();
      }, 10000));
      QTest::mouseClick(notice, Qt::LeftButton);
      QVERIFY2(waitUntil([&] { return names(app) == QStringList({"home", "balancePayment"}); }, 10000),
               qPrintable(names(app).join(',')));
      QWidget* row = nullptr;
      QVERIFY(waitUntil([&] { return (row = app.navigator()->findChild<QWidget*>(QStringLiteral("balanceRow"))); }, 10000));
      const double owed = backend_.call(QStringLiteral("/restaurant/isOweningMoney"), {{"restaurant_id", 58}})
                              .value(QStringLiteral("data")).toObject().value(QStringLiteral("comisiones")).toDouble();
      QVERIFY(owed >= 1800);
      QStringList texts;
      for (auto* l : row->findChildren<QLabel*>()) texts << l->text();
      QCOMPARE(texts, QStringList({QStringLiteral("TU PAGO: "), QStringLiteral("$ ") + formatNumbertoCurrency(owed)}));
      auto* pay = app.navigator()->findChild<QPushButton*>(QStringLiteral("pagar"));
      QVERIFY(pay && pay->isVisible());
    }
    // The session of restaurant 58 is now stored, so this start skips the login and its own check
    // of the blocked flag decides the page.
    MyApp app;
    startApp(app);
    QVERIFY2(waitUntil([&] { return names(app) == QStringList{"blockeduser"}; }, 10000), qPrintable(names(app).join(',')));
  }

  void newerDesktopVersion() {
    QJsonObject config;
    config.insert(QStringLiteral("windows_version"), QStringLiteral("2.1.0"));
    // Posted before the app exists, because the version is read during the start-up checks.
    QVERIFY(backend_.post(QStringLiteral("/demo/config"), config));
    MyApp app;
    startApp(app);
    QVERIFY(waitUntil([&] { return names(app) == QStringList{"requiredupdate"}; }, 10000));
    auto* page = qobject_cast<RequiredUpdatePage*>(app.navigator()->top()->content());
    QVERIFY(page);
    QCOMPARE(page->version(), QStringLiteral("2.1.0"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("actualizar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return platform_->urlLauncher.methods().contains(QStringLiteral("launch")); }));
    // The address is built from the backend's base and the published version: "2.1.0" ends up in
    // the file name as "_v2.1.0.exe".
    QCOMPARE(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString(),
             backend_.base() + QStringLiteral("/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v2.1.0.exe"));
    QCOMPARE(names(app), QStringList{"requiredupdate"});
  }

  // A start on a stored session while the platform answers 500 to everything: the start-up
  // view tells why it waits and the checks run again by themselves until the platform is back;
  // an order sent while the location step waits for "OMITIR" is kept and sounds on the dashboard.
  void aStartDuringAnOutageGoesOnByItself() {
    // Writes by hand the session a login would have left; tab 1 is the one that leads to "home".
    auto& p = prefs();
    QCoro::waitFor(p.setOnBorded());
    QCoro::waitFor(p.setRestaurantId(57));
    QCoro::waitFor(p.setUserId(301));
    QCoro::waitFor(p.setMenuActivo(1));
    noStartupRemindersDue();
    // No location service, as under wine: the location step asks.
    platform_->geolocation.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    QJsonObject outage;
    outage.insert(QStringLiteral("seconds"), 4);
    // Requested right before the app is built, so that the first checks fall inside the outage.
    QVERIFY(backend_.post(QStringLiteral("/demo/outage"), outage));

    MyApp app;
    startApp(app);
    LoadingPage* loading = nullptr;
    QVERIFY(waitUntil([&] { return (loading = app.navigator()->findChild<LoadingPage*>()) != nullptr; }));
    QVERIFY(waitUntil([&] { return loading->failureText() == QLatin1String("Error de servidor"); }, 10000));
    QVERIFY(loading->findChild<QLabel*>(QStringLiteral("loaderMessage"))->isVisible());
    QVERIFY(app.hasSocketService());  // listening already
    // The location tab appears after the checks have passed, so this wait has to cover the rest of
    // the outage and the pause before the next run.
    QVERIFY(waitUntil([&] { return loading->shownTab() == 0; }, 30000));
    QVERIFY(loading->failureText().isEmpty());
    // Refused during the outage, then answered.
    int refused = 0, answered = 0;
    // The conditional yields one of the two counters itself, which `++` then raises: two entries
    // marked as outage and one unmarked give refused 2 and answered 1.
    for (const auto& r : backend_.requests(QStringLiteral("/restaurant/getRestaurantInfo")))
      ++(r.toObject().value(QStringLiteral("outage")).toBool() ? refused : answered);
    QVERIFY(refused >= 1);
    // Exactly one, since the checks stop running once the restaurant has been read.
    QCOMPARE(answered, 1);

    // The order is emitted after the channel has connected, so that there is a listener to take
    // it.
    QVERIFY(waitUntil([&] { return app.socketService().client().isConnected(); }, 15000));
    QJsonObject event;
    event.insert(QStringLiteral("event"), QStringLiteral("newOrder"));
    QVERIFY(backend_.post(QStringLiteral("/demo/emit"), event));
    QVERIFY(waitUntil([&] { return app.socketService().pendingOrders().size() == 1; }, 10000));
    QVERIFY(!platform_->audio.methods().contains(QStringLiteral("play")));

    QTest::mouseClick(loading->findChild<QPushButton*>(QStringLiteral("omitir")), Qt::LeftButton);
    QVERIFY2(waitUntil([&] { return names(app) == QStringList{"home"}; }, 10000), qPrintable(names(app).join(',')));
    QVERIFY(waitUntil([&] { return platform_->audio.methods().contains(QStringLiteral("play")); }, 10000));
    // Still one: the change to the dashboard neither drops the order nor adds it twice.
    QCOMPARE(app.socketService().pendingOrders().size(), 1);
  }

 private:
  static QStringList names(MyApp& app) { return app.navigator()->routeNames(); }

  static void startApp(MyApp& app) {
    app.resize(1280, 720);
    app.show();
  }

  // A failing QVERIFY in here returns from this helper and not from the test that called it; the
  // test goes on and its own wait for the next route fails as well.
  static void login(MyApp& app, const QString& email) {
    QWidget* page = nullptr;
    QVERIFY(waitUntil([&] { return (page = app.navigator()->findChild<LoginPage*>()) != nullptr; }));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), email);
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
  }

  DemoBackend backend_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(ShellE2ETest)
#include "shell_e2e_test.moc"
