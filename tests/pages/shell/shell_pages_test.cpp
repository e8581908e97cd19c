// The start checks of the loading page and the login page, driven through their controls with
// a scripted data layer and fake plugins.
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/shell/blocked_user_page.h"
#include "presentation/pages/shell/legals_page.h"
#include "presentation/pages/shell/loading_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"

#include <QApplication>
#include <QScopeGuard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace testing_support;

namespace {

// Runs the loading, login and legal pages inside a `PageHost`, while `FakeServices` gives scripted
// answers and logs the calls as text, and `FakePlatform` answers for location and permissions. A
// test stores its session and sets its answers first and pushes the page last, because the loading
// page begins its checks by itself. It then waits for a route, a tab or a message and compares the
// call log. Answers kept in `fake_` or captured by reference can be changed while a page is
// running, which is how a retry is made to succeed or a permission to be granted. `init` renews
// preferences, plugins and answers, so no run sees the calls of the one before.
const QString kRefusal = QStringLiteral("Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente.");

// Each write is waited for, so the page pushed afterwards reads finished values. A false
// `onborded` writes nothing and relies on the new preferences from `init`. With (true, 57, 1) the
// start leads to "home".
void storeSession(bool onborded, qint64 restaurantId, qint64 menuActivo) {
  auto& p = prefs();
  if (onborded) QCoro::waitFor(p.setOnBorded());
  QCoro::waitFor(p.setRestaurantId(restaurantId));
  QCoro::waitFor(p.setMenuActivo(menuActivo));
}

// A real-time channel that talks to nobody.
void quietChannel(PageHost& host) {
  // Has to be set before the loading page is pushed, since with a session that page opens the
  // channel at its start. Reconnection is off so that a failed attempt is not repeated while a
  // test runs.
  host.scope.setSocketServiceFactory([] {
    socketio::ClientOptions options;
    options.reconnection = false;
    return std::make_unique<SocketService>(QStringLiteral("http://127.0.0.1:9"), options);
  });
}

// Waits until the loading page has given its place to another page.
bool leftLoading(PageHost& host) {
  // Looks through the whole stack and not just at its top, so a dialog lying over the loading page
  // does not count as having left it. Gives false after 5 seconds.
  return waitUntil([&] { return !host.names().contains(QStringLiteral("loading")); }, 5000);
}

// Gives an empty text when there is no top page or no such label, so a missing dialog fails the
// comparison instead of crashing the test.
QString dialogMessage(PageHost& host) {
  auto* label = host.top() ? host.top()->findChild<QLabel*>(QStringLiteral("dialogMessage")) : nullptr;
  return label ? label->text() : QString();
}

}  // namespace

// QtTest does not count a `_data` slot as a test: it calls it to fill the table, then runs the
// slot of the same name once for each row, with `init` and `cleanup` around every run.
class ShellPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    temp_.emplace();
    platform_.emplace();
    // A new object drops the calls, errors and delays of the previous run in one step.
    fake_ = FakeServices{};
    // `buildNumberNotNumeric` sets this variable for the whole process; left in place, it would
    // end the version checks early in the tests that follow.
    qunsetenv("RESTAURANT_PRODUCT_VERSION");
  }
  void cleanup() {
    // Taken down in the reverse order of `init`, so the preferences outlast the fake plugins.
    platform_.reset();
    temp_.reset();
  }

  // ---- loading page ------------------------------------------------------------------------

  void redirects_data() {
    QTest::addColumn<bool>("onborded");
    QTest::addColumn<qint64>("restaurantId");
    QTest::addColumn<qint64>("menuActivo");
    QTest::addColumn<QString>("route");
    // The stored id alone does not open a tab: until a first run has been completed, the start
    // ends on "login".
    QTest::newRow("first run, session stored") << false << qint64(57) << qint64(1) << "login";
    QTest::newRow("later run, no restaurant") << true << qint64(0) << qint64(1) << "login";
    // This row and the next two differ in the stored tab number alone: 0 opens "record", 1 "home"
    // and 2 "coupons".
    QTest::newRow("history tab") << true << qint64(57) << qint64(0) << "record";
    QTest::newRow("orders tab") << true << qint64(57) << qint64(1) << "home";
    QTest::newRow("coupons tab") << true << qint64(57) << qint64(2) << "coupons";
  }
  void redirects() {
    QFETCH(bool, onborded);
    QFETCH(qint64, restaurantId);
    QFETCH(qint64, menuActivo);
    QFETCH(QString, route);
    storeSession(onborded, restaurantId, menuActivo);
    PageHost host;
    quietChannel(host);
    host.nav->push(new LoadingPage(prefs(), fake_.services()), QStringLiteral("loading"));
    QVERIFY(leftLoading(host));
    // A list of exactly one name also proves that the new page took the place of "loading" and was
    // not laid on top of it.
    QCOMPARE(host.names(), QStringList{route});
    // With a session the channel listens from the first page on, whichever tab it is; a run
    // that ends on the login page opens none.
    QCOMPARE(host.scope.hasSocketService(), route != QLatin1String("login"));
    // The fake plugins, left at their defaults, let the location step pass, which stores the GPS
    // flag. The onboarding flag is set by the run itself in the first row, where it was not stored
    // before.
    QVERIFY(prefs().getGPSAllowed());
    QVERIFY(prefs().getOnborded());
    // This covers the first-run row too: its id 57 is read although the start ends on "login".
    // Being the last entry, it also shows that no further data call follows the restaurant's.
    if (restaurantId > 0)
      QCOMPARE(fake_.calls.last(), QStringLiteral("getRestaurant 57 ") + getTodayDayofWeek());
  }

  void updates_data() {
    QTest::addColumn<QString>("published");  // empty: the maker's site does not answer
    QTest::addColumn<qint64>("storeCode");
    QTest::addColumn<qint64>("storeRequired");
    QTest::addColumn<QString>("version");  // of the update page; "-" for no update
    // The rows are compared with an installed 2.0.63. "2.1" is newer because its second part, 1,
    // is above 0, although it has fewer parts.
    QTest::newRow("newer desktop version") << "2.1" << qint64(0) << qint64(0) << "2.1";
    QTest::newRow("same desktop version") << "2.0.63" << qint64(0) << qint64(0) << "-";
    // A pre-release ranks below the release with the same numbers, so "2.0.63-beta" is older than
    // the installed version.
    QTest::newRow("pre-release of the installed one") << "2.0.63-beta" << qint64(0) << qint64(0) << "-";
    // 2.0.64 is newer by its numbers; the "+7" plays no part in the comparison but is still part
    // of the text the page shows.
    QTest::newRow("build data ignored") << "2.0.64+7" << qint64(0) << qint64(0) << "2.0.64+7";
    // An empty version is not the same as "-": the update page must open here, but without a
    // version, since the demand came from the store's code and flag and not from the desktop file.
    QTest::newRow("store demands, desktop not newer") << "2.0.63" << qint64(64) << qint64(1) << "";
    QTest::newRow("store newer but not required") << "2.0.63" << qint64(64) << qint64(0) << "-";
    QTest::newRow("both: the desktop version wins") << "2.1" << qint64(64) << qint64(1) << "2.1";
    QTest::newRow("maker's site unreadable") << "" << qint64(0) << qint64(0) << "-";
    // The store's 64 and 1 demand an update in the row "store demands", but not next to a desktop
    // version that cannot be parsed: the start goes on.
    QTest::newRow("malformed published version") << "dos" << qint64(64) << qint64(1) << "-";
  }
  void updates() {
    QFETCH(QString, published);
    QFETCH(qint64, storeCode);
    QFETCH(qint64, storeRequired);
    QFETCH(QString, version);
    fake_.store = ApiResult<StoreVersion>::success({storeCode, storeRequired});
    // An empty column stands for a site that fails, so the row never tests a successful answer
    // with an empty text.
    fake_.windows = published.isEmpty() ? ApiResult<QString>::failure(QStringLiteral("Error de servidor"))
                                        : ApiResult<QString>::success(published);
    PageHost host;
    host.nav->push(new LoadingPage(prefs(), fake_.services()), QStringLiteral("loading"));
    QVERIFY(leftLoading(host));
    auto* update = qobject_cast<RequiredUpdatePage*>(host.top());
    if (version == QLatin1String("-")) {
      QVERIFY2(!update, qPrintable(host.names().join(',')));
      // No session is stored in this test, so a start that is not held by an update ends on
      // "login".
      QCOMPARE(host.names(), QStringList{"login"});
    } else {
      QVERIFY2(update, qPrintable(host.names().join(',')));
      QCOMPARE(update->version(), version);
      // Depth 1 means there is no page beneath to go back to, and the empty location log below
      // shows that the start stopped before that step.
      QCOMPARE(host.nav->depth(), 1);
      QVERIFY(platform_->geolocation.calls().empty());
    }
    // The store's version is asked first in each row, even where the desktop version decides the
    // outcome.
    QCOMPARE(fake_.calls.first(), QStringLiteral("getActualVersion com.zorpraduvere.restaurants"));
  }

  // A build number that is not a whole number ends the checks at once.
  void buildNumberNotNumeric() {
    // Set before the page is built, so that the run sees it. The value has the form of a version
    // and is therefore not a whole number.
    qputenv("RESTAURANT_PRODUCT_VERSION", "2.0.63");
    storeSession(true, 57, 1);
    // A required store version, a newer desktop version and a blocked flag are all scripted. Each
    // would lead to another page if it were used, so arriving at "home" with a single logged call
    // proves that none of them was.
    fake_.store = ApiResult<StoreVersion>::success({100, 1});
    fake_.windows = ApiResult<QString>::success(QStringLiteral("9.0.0"));
    fake_.blocked = ApiResult<bool>::success(true);
    PageHost host;
    quietChannel(host);
    host.nav->push(new LoadingPage(prefs(), fake_.services()), QStringLiteral("loading"));
    QVERIFY(leftLoading(host));
    QCOMPARE(fake_.calls, QStringList{"getActualVersion com.zorpraduvere.restaurants"});
    QCOMPARE(host.names(), QStringList{"home"});
  }

  void blockedRestaurant() {
    storeSession(true, 58, 1);
    fake_.blocked = ApiResult<bool>::success(true);
    PageHost host;
    quietChannel(host);
    host.nav->push(new LoadingPage(prefs(), fake_.services()), QStringLiteral("loading"));
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"blockeduser"});
    // The blocked flag is decided before the location step, so the plugin must not have been asked
    // anything.
    QVERIFY(platform_->geolocation.calls().empty());
  }

  // The restaurant's data unreadable: the start-up view stays with the reason under the
  // spinner, and the checks run again by themselves, each wait longer, until the data comes;
  // then the start goes on at once. Nothing of the location step happens meanwhile.
  void restaurantUnreadableIsReadAgain_data() {
    QTest::addColumn<QString>("failure");  // a failure answer's text, or empty for an error
    QTest::addColumn<int>("error");        // FakeServices::Error
    QTest::addColumn<QString>("shown");
    using E = FakeServices::Error;
    // A failure answer brings its own text, and the page has to show it unchanged.
    QTest::newRow("offline") << "Actualmente no tienes conexion a internet" << int(E::None)
                             << "Actualmente no tienes conexion a internet";
    QTest::newRow("400") << "No se encontraron datos" << int(E::None) << "No se encontraron datos";
    QTest::newRow("server error") << "Error de servidor" << int(E::None) << "Error de servidor";
    // An error brings no text, so the page supplies one: silence and an answer that cannot be read
    // get different sentences.
    QTest::newRow("no answer") << "" << int(E::NoAnswer) << "El servidor no respondió.";
    QTest::newRow("unreadable answer") << "" << int(E::Unreadable) << "Error de servidor";
  }
  void restaurantUnreadableIsReadAgain() {
    QFETCH(QString, failure);
    QFETCH(int, error);
    QFETCH(QString, shown);
    storeSession(true, 57, 1);
    if (!failure.isEmpty()) fake_.blocked = ApiResult<bool>::failure(failure);
    // The column carries a plain int because QFETCH needs a type known to the meta-object system;
    // here it becomes the enum again.
    fake_.blockedError = FakeServices::Error(error);
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    QList<int> waits;
    // Replaces the page's own waits with short ones and records the argument, the number of
    // failures so far: the pauses are 40, 80, 120 and so on.
    page->setReadAgainDelay([&waits](int failures) {
      waits << failures;
      return 40 * failures;
    });
    host.nav->push(page, QStringLiteral("loading"));
    const QString check = QStringLiteral("getRestaurant 57 ") + getTodayDayofWeek();
    // The third read can come only after two pauses, so at least the first two entries of `waits`
    // exist when they are compared. More may have been added by then, hence `mid(0, 2)`.
    QVERIFY(waitUntil([&] { return fake_.calls.count(check) >= 3; }));
    QCOMPARE(waits.mid(0, 2), (QList<int>{1, 2}));
    QCOMPARE(page->failureText(), shown);
    auto* message = page->findChild<QLabel*>(QStringLiteral("loaderMessage"));
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), shown);
    // The text can come from the server, so it must be shown literally and not be read as markup.
    QCOMPARE(message->textFormat(), Qt::PlainText);
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("loader"))->isVisible());
    QCOMPARE(host.names(), QStringList{"loading"});
    // -1 means that neither tab of the location step is shown.
    QCOMPARE(page->shownTab(), -1);
    QVERIFY(platform_->geolocation.calls().empty());
    // The versions are read again with each run.
    QVERIFY(fake_.calls.count(QStringLiteral("getActualWindowsVersion")) >= fake_.calls.count(check));

    // Changed while the page is between runs; the next run picks up the new answer without any
    // help from the test.
    fake_.blocked = ApiResult<bool>::success(false);
    fake_.blockedError = FakeServices::Error::None;
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"home"});
  }

  // A maker's site that does not answer costs its wait once per start: while the restaurant
  // is read again, the desktop version is not asked again.
  void anUnansweredVersionFileIsAskedOncePerStart() {
    storeSession(true, 57, 1);
    // With no answer at all the page gives up on this version for the rest of the start. In
    // `restaurantUnreadableIsReadAgain`, where the version is answered, it is asked again with
    // each run.
    fake_.windowsError = FakeServices::Error::NoAnswer;
    fake_.blocked = ApiResult<bool>::failure(QStringLiteral("Error de servidor"));
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    page->setReadAgainDelay([](int) { return 20; });
    host.nav->push(page, QStringLiteral("loading"));
    const QString check = QStringLiteral("getRestaurant 57 ") + getTodayDayofWeek();
    // Three reads of the restaurant mean at least three runs, so a count of 1 for the desktop
    // version cannot come from having looked too early.
    QVERIFY(waitUntil([&] { return fake_.calls.count(check) >= 3; }));
    QCOMPARE(fake_.calls.count(QStringLiteral("getActualWindowsVersion")), 1);
    // The backend's version, which costs no such wait here, is asked at each run.
    QVERIFY(std::count_if(fake_.calls.begin(), fake_.calls.end(),
                          [](const QString& c) { return c.startsWith(QLatin1String("getActualVersion ")); }) >= 3);
    fake_.blocked = ApiResult<bool>::success(false);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"home"});
    // Checked again after the run that succeeded, which must not ask for the desktop version
    // either.
    QCOMPARE(fake_.calls.count(QStringLiteral("getActualWindowsVersion")), 1);
  }

  // A channel that connects while the checks wait for their next run runs them at once.
  void theChannelConnectingReadsAtOnce() {
    storeSession(true, 57, 1);
    fake_.blocked = ApiResult<bool>::failure(QStringLiteral("Error de servidor"));
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    // A pause far longer than the test's own timeouts, so the timer cannot start the next run and
    // the signal below is the one thing that can.
    page->setReadAgainDelay([](int) { return 600000; });
    host.nav->push(page, QStringLiteral("loading"));
    // Waits for the pause itself: a signal sent while the first checks were still running would
    // not test the early run.
    QVERIFY(waitUntil([&] { return page->isReadingAgain(); }));
    // Has to come before the signal, because the run may begin inside the emit and would otherwise
    // read the old failure.
    fake_.blocked = ApiResult<bool>::success(false);
    // The signal is emitted by hand, since the channel of `quietChannel` has no server to connect
    // to.
    emit host.scope.socketService().client().connected();
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"home"});
  }

  // A blocked flag that cannot be read keeps a blocked restaurant out as long as it lasts;
  // once read, the blocked page.
  void blockedOnceReadAgain() {
    storeSession(true, 58, 1);
    fake_.blocked = ApiResult<bool>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    page->setReadAgainDelay([](int) { return 30; });
    host.nav->push(page, QStringLiteral("loading"));
    // A second read proves that the first failure did not let the restaurant through. The flag is
    // set to blocked after that, and the next run acts on it.
    QVERIFY(waitUntil([&] { return fake_.calls.count(QStringLiteral("getRestaurant 58 ") + getTodayDayofWeek()) >= 2; }));
    fake_.blocked = ApiResult<bool>::success(true);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"blockeduser"});
    QVERIFY(platform_->geolocation.calls().empty());
  }

  // The versions unanswered (the maker's site or the backend down) demand no update: the
  // blocked flag is still asked, and without a session the start goes on to "login".
  void versionsUnansweredStillAskTheBlockedFlag_data() {
    QTest::addColumn<qint64>("restaurantId");
    QTest::addColumn<QString>("route");
    QTest::newRow("session") << qint64(57) << "home";
    QTest::newRow("no session") << qint64(0) << "login";
  }
  void versionsUnansweredStillAskTheBlockedFlag() {
    QFETCH(qint64, restaurantId);
    QFETCH(QString, route);
    storeSession(true, restaurantId, 1);
    fake_.versionsError = FakeServices::Error::NoAnswer;
    PageHost host;
    quietChannel(host);
    host.nav->push(new LoadingPage(prefs(), fake_.services()), QStringLiteral("loading"));
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{route});
    // Compares two booleans, so it checks both directions: with id 57 the restaurant must have
    // been read, with id 0 it must not.
    QCOMPARE(fake_.calls.contains(QStringLiteral("getRestaurant 57 ") + getTodayDayofWeek()), restaurantId > 0);
  }

  // With a session the start leads to, the channel listens from the page's start: during the
  // checks and the location step, before the dashboard exists.
  void theChannelListensFromTheStart_data() {
    QTest::addColumn<bool>("onborded");
    QTest::addColumn<qint64>("restaurantId");
    QTest::addColumn<bool>("listens");
    QTest::newRow("session") << true << qint64(57) << true;
    QTest::newRow("first run") << false << qint64(57) << false;
    QTest::newRow("no session") << true << qint64(0) << false;
  }
  void theChannelListensFromTheStart() {
    QFETCH(bool, onborded);
    QFETCH(qint64, restaurantId);
    QFETCH(bool, listens);
    storeSession(onborded, restaurantId, 1);
    // Answering false to the location plugin holds the page on tab 0, so the channel can be looked
    // at a second time while the loading page is still there.
    platform_->geolocation.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    // Keeps the first answer on its way for a while, so that the first look at the channel falls
    // into the checks and not after them.
    fake_.delayMs = 100;
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    // The first logged call shows that the checks have begun; before that, a missing channel would
    // say nothing.
    QVERIFY(waitUntil([&] { return !fake_.calls.isEmpty(); }));
    QCOMPARE(host.scope.hasSocketService(), listens);  // the checks still run
    QVERIFY(waitUntil([&] { return page->shownTab() == 0; }));
    QCOMPARE(host.scope.hasSocketService(), listens);
  }

  void serviceOffTab() {
    storeSession(true, 57, 1);
    bool serviceOn = false;
    // The two kinds of call need different answers: the question about the service gets the flag,
    // anything else a position.
    platform_->geolocation.setAnswer([&](const engine::MethodCall& c, engine::MethodResult& r) {
      if (c.method == QLatin1String("isLocationServiceEnabled")) r.success(serviceOn);
      else r.success(QVariantMap{{"latitude", 1.0}, {"longitude", 2.0}});
    });
    PageHost host;
    quietChannel(host);
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    QVERIFY(waitUntil([&] { return page->shownTab() == 0; }));

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("siguienteGps")), Qt::LeftButton);
    // Two names are the loading page and the dialog over it; the dialog's text can be read from
    // then on.
    QVERIFY(waitUntil([&] { return host.names().size() == 2; }));
    QCOMPARE(dialogMessage(host), QStringLiteral("Tu GPS aun no esta activado, para continuar necesitas habilitarlo."));
    // Closing the alert must bring the user back to the same tab and not start the step over or
    // end it.
    host.nav->pop();
    QCOMPARE(page->shownTab(), 0);

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("omitir")), Qt::LeftButton);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"home"});
    // Skipping the step lets the start go on but leaves the GPS flag unset, unlike a step that was
    // completed.
    QVERIFY(!prefs().getGPSAllowed());
  }

  void serviceTurnedOnThenSiguiente() {
    bool serviceOn = false;
    platform_->geolocation.setAnswer([&](const engine::MethodCall&, engine::MethodResult& r) { r.success(serviceOn); });
    PageHost host;
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    QVERIFY(waitUntil([&] { return page->shownTab() == 0; }));
    // The answer captures this flag by reference, so the page sees the service as switched on the
    // next time it asks, which is when the button is clicked.
    serviceOn = true;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("siguienteGps")), Qt::LeftButton);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"login"});  // the first run always ends there
    QVERIFY(prefs().getGPSAllowed());
  }

  void permissionTab() {
    QString check = QStringLiteral("denied");
    QString request = QStringLiteral("denied");
    // Checking and requesting are answered from separate variables, as a real request can change
    // what the next check says.
    platform_->permissions.setAnswer([&](const engine::MethodCall& c, engine::MethodResult& r) {
      r.success(c.method == QLatin1String("requestPermission") ? request : check);
    });
    PageHost host;
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    QVERIFY(waitUntil([&] { return page->shownTab() == 1; }));
    auto* configurar = page->findChild<QPushButton*>(QStringLiteral("configurar"));
    QVERIFY(configurar->isVisible());

    // Denied: the button stays and the tab shows again.
    QTest::mouseClick(configurar, Qt::LeftButton);
    // The first check came from the page's start and the second follows the click, so reaching two
    // shows that the request has been dealt with.
    QVERIFY(waitUntil([&] { return platform_->permissions.methods().count(QStringLiteral("checkPermission")) >= 2; }));
    // Nothing visible changes when the permission is denied again, so there is no condition to
    // wait for; the short pause gives a wrong change of tab time to show up.
    QTest::qWait(50);
    QCOMPARE(page->shownTab(), 1);
    QVERIFY(configurar->isVisible());
    QVERIFY(page->configureOffered());

    // "SIGUIENTE" while still denied: the alert.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("siguienteLocation")), Qt::LeftButton);
    // The alert is a second route over "loading". Unlike the button "configurar", this one warns
    // instead of merely showing the tab again.
    QVERIFY(waitUntil([&] { return host.names().size() == 2; }));
    QCOMPARE(dialogMessage(host),
             QStringLiteral("Tu Localización aun no esta activa, para continuar debes de activar tu ubicación."));
    host.nav->pop();

    // Granted: the button goes, the position is stored, the step ends.
    request = check = QStringLiteral("granted");
    QTest::mouseClick(configurar, Qt::LeftButton);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"login"});
    // No position is scripted in this test, so these values come from the fake's default answer;
    // the preferences hold them as text.
    QCOMPARE(prefs().getLatitud(), QStringLiteral("19.4326"));
    QCOMPARE(prefs().getLongitud(), QStringLiteral("-99.1332"));
  }

  // The wait dialog closes even when the position cannot be read; the start goes on.
  void positionUnreadable() {
    QString check = QStringLiteral("denied");
    platform_->permissions.setAnswer([&](const engine::MethodCall&, engine::MethodResult& r) { r.success(check); });
    // The service is reported as on, so the step gets as far as the position, and every other
    // location call then fails.
    platform_->geolocation.setAnswer([](const engine::MethodCall& c, engine::MethodResult& r) {
      if (c.method == QLatin1String("isLocationServiceEnabled")) r.success(true);
      else r.error(QStringLiteral("timeout"), QStringLiteral("sin posición"));
    });
    PageHost host;
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    QVERIFY(waitUntil([&] { return page->shownTab() == 1; }));
    // Granted without a request from the page, as when the user changes it in the system settings;
    // the button then checks again and goes on.
    check = QStringLiteral("granted");
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("siguienteLocation")), Qt::LeftButton);
    QVERIFY(leftLoading(host));
    QCOMPARE(host.names(), QStringList{"login"});
    // No position was stored, so the latitude still reads "0". The call log below shows that the
    // last known position was tried too before the step gave up.
    QCOMPARE(prefs().getLatitud(), QStringLiteral("0"));
    QVERIFY(platform_->geolocation.methods().contains(QStringLiteral("getLastKnownPosition")));
  }

  // Two runs of the location step that both end it still navigate once.
  void navigatesOnce() {
    QString check = QStringLiteral("denied");
    platform_->permissions.setAnswer([&](const engine::MethodCall&, engine::MethodResult& r) { r.success(check); });
    PageHost host;
    auto* page = new LoadingPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("loading"));
    QVERIFY(waitUntil([&] { return page->shownTab() == 1; }));
    check = QStringLiteral("granted");
    auto* siguiente = page->findChild<QPushButton*>(QStringLiteral("siguienteLocation"));
    // Both clicks are sent without waiting in between, so two runs of the step are under way when
    // the permission is found granted.
    QTest::mouseClick(siguiente, Qt::LeftButton);
    QTest::mouseClick(siguiente, Qt::LeftButton);
    QVERIFY(leftLoading(host));
    // Leaves the slower run time to finish; a second navigation would show as a further entry in
    // the route list.
    QTest::qWait(200);
    QCOMPARE(host.names(), QStringList{"login"});
  }

  // ---- login page --------------------------------------------------------------------------

  void acceptance_data() {
    QTest::addColumn<bool>("untickTerms");
    QTest::addColumn<bool>("untickPrivacy");
    QTest::addColumn<QString>("message");
    QTest::newRow("terms unticked") << true << false << "Para ingresar debes aceptar los Términos y Condiciones de uso";
    QTest::newRow("privacy unticked") << false << true << "Para ingresar debes aceptar el Aviso de Privacidad";
    QTest::newRow("both unticked") << true << true
                                   << "Para ingresar debes aceptar Términos y Condiciones y Aviso de Privacidad";
  }
  void acceptance() {
    QFETCH(bool, untickTerms);
    QFETCH(bool, untickPrivacy);
    QFETCH(QString, message);
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    // Both boxes are ticked from the beginning, so each row describes what the user takes away and
    // not what is missing at first.
    QVERIFY(page->termsAccepted() && page->privacyAccepted() && !page->passwordShown());
    QVERIFY(page->message().isEmpty());
    QCOMPARE(host.names(), QStringList{"login"});  // no sheet by itself
    for (auto [untick, name] : {std::pair{untickTerms, "termsRow"}, std::pair{untickPrivacy, "privacyRow"}}) {
      if (!untick) continue;
      auto* row = page->findChild<AcceptanceRow*>(QString::fromLatin1(name));
      // The row has two zones, and the click has to hit the box: a click on the label opens the
      // legal text instead of changing the tick.
      QTest::mouseClick(row, Qt::LeftButton, {}, row->boxRect().center());
    }
    QCOMPARE(host.names(), QStringList{"login"});  // unticking opens nothing
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QCOMPARE(page->message(), message);
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("loginMessage"))->isVisible());
    // A login would reach the fake through the event loop, so the loop gets a moment to run before
    // the empty log is taken as proof.
    QTest::qWait(20);
    QVERIFY(fake_.calls.isEmpty());
  }

  // The card lies under the logo at every height, the gap of a short window as it was.
  void cardUnderTheLogo_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("gap");  // the gap above the card, when it is the usual one
    // The exact gap is checked at the two lower heights. -1 leaves that check out for the taller
    // windows, where just the order of logo and card counts.
    QTest::newRow("800x600") << QSize(800, 600) << 120;
    QTest::newRow("1280x720") << QSize(1280, 720) << 120;
    QTest::newRow("1280x900") << QSize(1280, 900) << -1;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << -1;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << -1;
  }
  void cardUnderTheLogo() {
    QFETCH(QSize, size);
    QFETCH(int, gap);
    PageHost host(size);
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    // Positions mean nothing until the page has been laid out at its final height, so the
    // measuring waits for that.
    QVERIFY(waitUntil([&] { return page->isVisible() && page->height() == size.height(); }));
    auto* card = page->findChild<QWidget*>(QStringLiteral("loginCard"));
    QVERIFY(card);
    const int cardTop = card->mapTo(page, QPoint(0, 0)).y();
    // `QRect::bottom()` is the last row inside the logo, so "greater than" allows a card that
    // begins directly below it: a logo down to 199 and a card at 200 pass.
    QVERIFY2(cardTop > page->logoRect().bottom(), qPrintable(QStringLiteral("card at %1, logo down to %2")
                                                                 .arg(cardTop)
                                                                 .arg(page->logoRect().bottom())));
    // Measured from the top of the scroll area and not of the page: with the area at 40, a card at
    // 160 has the gap of 120.
    if (gap > 0) QCOMPARE(cardTop - page->findChild<QScrollArea*>(QStringLiteral("loginScroll"))->mapTo(page, QPoint(0, 0)).y(), gap);
  }

  void sendsWhatWasTypedAndShowsTheFailure() {
    fake_.loginAnswer = ApiResult<bool>::failure(kRefusal);
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    // The spaces are typed on purpose: the e-mail must be sent exactly as it stands, while the
    // password loses its outer spaces and keeps the inner one, "  clave 1  " becoming "clave 1".
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("  demo@zorp.mx "));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("  clave 1  "));
    QTest::keyClick(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), Qt::Key_Return);
    // Gives the loop time to deliver a login, so the empty log is a real result and not just an
    // early one.
    QTest::qWait(20);
    QVERIFY(fake_.calls.isEmpty());  // Enter never logs in
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->message() == kRefusal; }));
    // The brackets make leading and trailing spaces visible in the log. The third value is empty
    // and the fourth a fixed word, neither of them typed by the user.
    QCOMPARE(fake_.calls, QStringList{"login [  demo@zorp.mx ] [clave 1] [] [hotel]"});
    // The field keeps the user's text after a refusal, spaces included, so it can be corrected.
    QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("emailField"))->text(), QStringLiteral("  demo@zorp.mx "));
    QCOMPARE(host.names(), QStringList{"login"});
  }

  void emptyFieldsAreSent() {
    fake_.loginAnswer = ApiResult<bool>::failure(kRefusal);
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    // The page does not check for empty fields itself; it sends them and shows what the login
    // answers.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->message() == kRefusal; }));
    QCOMPARE(fake_.calls, QStringList{"login [] [] [] [hotel]"});
  }

  void successOpensHome() {
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"home"}; }));
    // Home took the place of the login page, so going back cannot return to it.
    QVERIFY(!host.nav->canPop());
  }

  // The login itself opens the real-time channel, before the home page is built (a stand-in
  // here, that opens nothing); a refused or unanswered login opens none.
  void loginOpensTheChannel_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("accepted") << "accepted" << true;
    QTest::newRow("wrong password") << "refused" << false;
    QTest::newRow("no answer") << "none" << false;
  }
  void loginOpensTheChannel() {
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    if (answer == QLatin1String("refused")) fake_.loginAnswer = ApiResult<bool>::failure(kRefusal);
    // Of the three answers this one is an error and not a failure with a text, so it goes through
    // the page's other path.
    fake_.loginThrows = answer == QLatin1String("none");
    PageHost host;
    quietChannel(host);
    int homes = 0;
    bool channelAtHome = false;
    // Works on a copy of the routes, swaps the builder of "home" and hands the table back; the
    // other routes keep their real pages.
    RouteTable table = host.nav->routeTable();
    for (auto& [name, build] : table)
      if (name == QLatin1String("home"))
        build = [&](const QVariant&) -> QWidget* {
          ++homes;
          // Looked up while the page is being built: the order of the two steps is what matters,
          // and a check after the navigation could not tell which came first.
          channelAtHome = host.scope.hasSocketService();
          return new QWidget;
        };
    host.nav->setRouteTable(table);
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    if (opened) {
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"home"}; }));
      QCOMPARE(homes, 1);
      QVERIFY(channelAtHome);
    } else {
      // The logged call alone would be too early, since it is written while the answer may still
      // be on its way. The end of the login state shows that the answer has been handled.
      QVERIFY(waitUntil([&] { return fake_.calls.size() == 1 && !page->isLoggingIn(); }));
      // Leaves time for a navigation that comes late, which the two comparisons below would then
      // catch.
      QTest::qWait(20);
      QCOMPARE(host.names(), QStringList{"login"});
      QCOMPARE(homes, 0);
    }
    QCOMPARE(host.scope.hasSocketService(), opened);
  }

  // Each failure is told as what it was; typing again takes the message away, and the page
  // stays usable for another attempt.
  void failuresAreToldAsTheyAre_data() {
    QTest::addColumn<QString>("failure");  // the provider's failure text, or empty for an error
    QTest::addColumn<int>("error");        // FakeServices::Error
    QTest::addColumn<QString>("shown");
    using E = FakeServices::Error;
    QTest::newRow("refused") << kRefusal << int(E::None) << kRefusal;
    QTest::newRow("offline") << "Actualmente no tienes conexion a internet" << int(E::None)
                             << "Actualmente no tienes conexion a internet";
    QTest::newRow("server error") << "Error de servidor" << int(E::None) << "Error de servidor";
    // Errors carry no text, so the page chooses one here, with the same two sentences the loading
    // page uses.
    QTest::newRow("no answer") << "" << int(E::NoAnswer) << "El servidor no respondió.";
    QTest::newRow("unreadable answer") << "" << int(E::Unreadable) << "Error de servidor";
  }
  void failuresAreToldAsTheyAre() {
    QFETCH(QString, failure);
    QFETCH(int, error);
    QFETCH(QString, shown);
    // For the rows without a failure text the accepting default stays in place, and the error set
    // below is what stops the login.
    if (!failure.isEmpty()) fake_.loginAnswer = ApiResult<bool>::failure(failure);
    fake_.loginError = FakeServices::Error(error);
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    auto* email = page->findChild<QLineEdit*>(QStringLiteral("emailField"));
    auto* password = page->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    auto* ingresar = page->findChild<QPushButton*>(QStringLiteral("ingresar"));
    QTest::keyClicks(email, QStringLiteral("demo@zorp.mx"));
    QTest::mouseClick(ingresar, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !page->message().isEmpty(); }));
    QCOMPARE(page->message(), shown);
    auto* label = page->findChild<QLabel*>(QStringLiteral("loginMessage"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(host.names(), QStringList{"login"});
    QCOMPARE(email->text(), QStringLiteral("demo@zorp.mx"));
    // The login state has to end after a failure too; otherwise the second tap further down would
    // be ignored.
    QVERIFY(!page->isLoggingIn());

    // Typing again, in either field, takes the old message away; a tap sends again.
    QTest::keyClicks(password, QStringLiteral("x"));
    QVERIFY(page->message().isEmpty());
    QVERIFY(!label->isVisible());
    QTest::mouseClick(ingresar, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->message() == shown; }));
    QTest::keyClicks(email, QStringLiteral("m"));
    QVERIFY(page->message().isEmpty());
    // Two calls for two taps: typing in either field sent nothing.
    QCOMPARE(fake_.calls.size(), 2);
  }

  // The acceptance message goes too once the user types; the boxes leave it.
  void typingTakesTheAcceptanceMessageAway() {
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    auto* terms = page->findChild<AcceptanceRow*>(QStringLiteral("termsRow"));
    // Unticking is the quickest way to a message, as the page refuses this itself and needs no
    // answer from the data layer.
    QTest::mouseClick(terms, Qt::LeftButton, {}, terms->boxRect().center());
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QVERIFY(!page->message().isEmpty());
    auto* privacy = page->findChild<AcceptanceRow*>(QStringLiteral("privacyRow"));
    // Unticking the second box would call for a different text at the next attempt, but a click on
    // a box does not touch the message already shown.
    QTest::mouseClick(privacy, Qt::LeftButton, {}, privacy->boxRect().center());
    QVERIFY(!page->message().isEmpty());
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("a"));
    QVERIFY(page->message().isEmpty());
  }

  void secondTapIgnoredWhileLoggingIn() {
    // The delay keeps the first login unanswered while the second click arrives; without it the
    // clicks might count as two separate attempts.
    fake_.delayMs = 150;
    fake_.loginAnswer = ApiResult<bool>::failure(kRefusal);
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    auto* ingresar = page->findChild<QPushButton*>(QStringLiteral("ingresar"));
    QTest::mouseClick(ingresar, Qt::LeftButton);
    QTest::mouseClick(ingresar, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->message() == kRefusal; }));
    QCOMPARE(fake_.calls.size(), 1);
  }

  void boxesAndLinks() {
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    auto* terms = page->findChild<AcceptanceRow*>(QStringLiteral("termsRow"));
    auto* privacy = page->findChild<AcceptanceRow*>(QStringLiteral("privacyRow"));

    // Ticking again opens the matching legal page in a sheet; its arrow closes only the sheet.
    QTest::mouseClick(terms, Qt::LeftButton, {}, terms->boxRect().center());
    QTest::mouseClick(terms, Qt::LeftButton, {}, terms->boxRect().center());
    QVERIFY(page->termsAccepted());
    // The kind of the route tells a sheet over the login page from a page pushed in its own right,
    // which is what the labels open.
    QCOMPARE(host.nav->top()->kind(), Route::Kind::BottomSheet);
    QVERIFY(qobject_cast<LegalsPage*>(host.top()));
    QTest::mouseClick(host.top()->findChild<QWidget*>(QStringLiteral("legalBack")), Qt::LeftButton);
    QCOMPARE(host.names(), QStringList{"login"});
    QVERIFY(page->termsAccepted());

    QTest::mouseClick(privacy, Qt::LeftButton, {}, privacy->boxRect().center());
    QTest::mouseClick(privacy, Qt::LeftButton, {}, privacy->boxRect().center());
    QVERIFY(qobject_cast<PrivacyPolicyPage*>(host.top()));
    host.nav->pop();

    // A tap on a label pushes its route and leaves the box alone.
    QTest::mouseClick(terms, Qt::LeftButton, {}, terms->labelRect().center());
    QCOMPARE(host.names(), (QStringList{"login", "legals"}));
    QVERIFY(page->termsAccepted());
    host.nav->pop();
    QTest::mouseClick(privacy, Qt::LeftButton, {}, privacy->labelRect().center());
    QCOMPARE(host.names(), (QStringList{"login", "privacy"}));
    QVERIFY(page->privacyAccepted());
  }

  // ---- legal pages -------------------------------------------------------------------------

  // The reading ends at the last block: the scroll range is the blocks' height, nothing of a
  // block is cut, at any width, as a page or inside the login's sheet.
  void legalPagesEndAtTheirLastBlock_data() {
    QTest::addColumn<bool>("privacy");
    QTest::addColumn<bool>("inSheet");
    QTest::newRow("terms") << false << false;
    QTest::newRow("privacy") << true << false;
    QTest::newRow("terms in the sheet") << false << true;
    QTest::newRow("privacy in the sheet") << true << true;
  }
  void legalPagesEndAtTheirLastBlock() {
    QFETCH(bool, privacy);
    QFETCH(bool, inSheet);
    PageHost host;
    QWidget* page = nullptr;
    if (inSheet) {
      auto* login = new LoginPage(prefs(), fake_.services());
      host.nav->push(login, QStringLiteral("login"));
      auto* row = login->findChild<AcceptanceRow*>(QString::fromLatin1(privacy ? "privacyRow" : "termsRow"));
      // A ticked box opens no sheet when it is unticked, so two clicks are needed: off, then on
      // again.
      QTest::mouseClick(row, Qt::LeftButton, {}, row->boxRect().center());
      QTest::mouseClick(row, Qt::LeftButton, {}, row->boxRect().center());
      QCOMPARE(host.nav->top()->kind(), Route::Kind::BottomSheet);
      page = host.top();
    } else {
      // One branch is cast because the conditional needs a common type, and the two page classes
      // have no other conversion to each other.
      page = privacy ? static_cast<QWidget*>(new PrivacyPolicyPage) : new LegalsPage;
      host.nav->push(page, QStringLiteral("legals"));
    }
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("legalScroll"));
    QVERIFY(scroll);
    // What is wrong with the reading at its current size, or nothing.
    auto problem = [scroll]() -> QString {
      QWidget* column = scroll->widget();
      QLayout* layout = column->layout();
      int end = 0;
      // Takes the lowest edge of the blocks. `bottom()` is the last row inside, hence the + 1: a
      // block at 700 with a height of 100 has bottom 799 and ends at 800. A layout item without a
      // widget is passed over.
      for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) end = std::max(end, w->geometry().bottom() + 1);
      // The layout's lower margin belongs to the reading: 800 and a margin of 20 give an end of
      // 820, and a column of up to 821 still passes, one pixel being left for rounding.
      end += layout->contentsMargins().bottom();
      if (column->height() > end + 1)
        return QStringLiteral("column %1 high, blocks end at %2").arg(column->height()).arg(end);
      // With an end of 820 and a viewport of 600 the bar may go to 220, plus one. If the blocks
      // fit the viewport, `max` keeps the expected range at 0 instead of a negative number.
      if (scroll->verticalScrollBar()->maximum() > std::max(0, end - scroll->viewport()->height()) + 1)
        return QStringLiteral("scrolls %1 past the blocks").arg(scroll->verticalScrollBar()->maximum());
      // A wrapped label needs more height the narrower it gets, so its height is compared with
      // what its present width asks for.
      for (QLabel* label : column->findChildren<QLabel*>())
        if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
          return QStringLiteral("a block is cut: %1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()));
      return QString();
    };
    // The first size comes back at the end, so a height left over from the narrow window, where
    // the texts wrap into more lines, would be found.
    for (QSize size : {QSize(1280, 720), QSize(420, 760), QSize(1280, 720)}) {
      host.resize(size);
      // Layouts and the sheet's slide settle on the loop; a fault stays.
      waitUntil([&] { return problem().isEmpty(); }, 2000);
      QVERIFY2(problem().isEmpty(), qPrintable(QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height()) + problem()));
    }
  }

  // One look for the scroll bars of every page: thin, no step buttons.
  void scrollBarsAreThinWithoutArrows() {
    theme::applyApplicationStyle();
    // Functions and not finished pages, so each page is built after its own host and after the
    // application style has been set.
    const std::function<QWidget*()> pages[] = {
        [] { return new LegalsPage; },
        [] { return new PrivacyPolicyPage; },
        [] { return new RequiredUpdatePage(QStringLiteral("2.1.0")); },
        [] { return new BlockedUserPage; },
        [this] { return new LoginPage(prefs(), fake_.services()); },
    };
    for (const auto& make : pages) {
      // Small enough that the pages have to scroll; the count at the end of the loop makes sure of
      // it, as a page without a visible bar would pass unchecked.
      PageHost host(QSize(420, 300));
      QWidget* page = make();
      host.nav->push(page, QStringLiteral("page"));
      QTest::qWait(50);
      const QString name = page->metaObject()->className();
      int shown = 0;
      for (QScrollBar* bar : page->findChildren<QScrollBar*>()) {
        if (!bar->isVisible()) continue;
        ++shown;
        // The option is filled by hand because the scroll bar's own `initStyleOption` is
        // protected. The style computes the parts from these values, so range, position and page
        // step have to be the real ones.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        opt.subControls = QStyle::SC_All;
        // The width is the thickness of a vertical bar. A visible horizontal bar wider than 8
        // would fail here as well, so these pages must not scroll sideways.
        QVERIFY2(bar->width() <= 8, qPrintable(name + QStringLiteral(": %1 wide").arg(bar->width())));
        // A style without step buttons gives an empty rectangle for them, which is asked here for
        // both ends of the bar.
        for (auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
          QVERIFY2(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, arrow, bar).isEmpty(),
                   qPrintable(name + QStringLiteral(": an arrow button")));
        // The handle shrinks as the content grows, and a minimum of 32 keeps it large enough to
        // grab on long texts.
        QVERIFY2(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).height() >= 32,
                 qPrintable(name));
      }
      QVERIFY2(shown >= 1, qPrintable(name + QStringLiteral(": nothing to scroll at 420x300")));
    }
    // The style sheet belongs to the application and not to the page, so it has to be taken off
    // for the tests that run later.
    qApp->setStyleSheet(QString());
  }

  // After an attempt "INGRESAR" holds the focus. Under a platform style that draws focus
  // rectangles (Windows') nothing but its yellow and its white text is drawn inside it; the
  // fields keep their underlines, whatever the window's width.
  void anAttemptLeavesTheButtonAndTheFieldsAsTheyWere_data() {
    QTest::addColumn<QSize>("size");
    // The sizes differ in both directions, since the field underlines have to hold at any width;
    // each row is named after its size.
    for (QSize s : {QSize(601, 400), QSize(683, 768), QSize(800, 600), QSize(1280, 720), QSize(1920, 1080)})
      QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()))) << s;
  }
  void anAttemptLeavesTheButtonAndTheFieldsAsTheyWere() {
    QFETCH(QSize, size);
    theme::applyApplicationStyle();
    QStyle* before = QApplication::style();
    // The name is copied before the switch because the application may delete the style it
    // replaces, and the old pointer could not be used to go back.
    const QString beforeName = before->name();
    QApplication::setStyle(QStringLiteral("windows"));
    // A failing check returns from the middle of the test, so the style is restored by a guard
    // that runs on every way out.
    auto restore = qScopeGuard([&] {
      QApplication::setStyle(beforeName);
      qApp->setStyleSheet(QString());
    });
    PageHost host(size);
    host.scope.activateWindow();
    // `hasFocus()` is true only inside the active window, so without this wait the focus check
    // below could fail for a reason that has nothing to do with the page.
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    // With both boxes unticked the attempt ends in the page's own message: the button gets its
    // click and its focus, and no login is sent.
    for (const char* row : {"termsRow", "privacyRow"}) {
      auto* r = page->findChild<AcceptanceRow*>(QString::fromLatin1(row));
      QTest::mouseClick(r, Qt::LeftButton, {}, r->boxRect().center());
    }
    auto* button = page->findChild<QPushButton*>(QStringLiteral("ingresar"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->hasFocus());
    QVERIFY(waitUntil([&] { return !page->message().isEmpty(); }));
    QTest::qWait(50);
    // Inside its rounded corners: only light pixels (the yellow, the white text and what lies
    // between them), no dark line of a focus rectangle.
    const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts off the rounded corners and the rim: a picture of 200 by 40 leaves columns 10 to 189
    // and rows 4 to 35. `bottom()` and `right()` are still inside the rectangle, which is why both
    // loops use <=.
    const QRect inside = QRect(QPoint(0, 0), shot.size()).adjusted(10, 4, -10, -4);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 120) ++dark;
    QCOMPARE(dark, 0);
    // Each field is whole inside its card: its bottom line is drawn.
    for (const char* name : {"emailField", "passwordField"}) {
      auto* field = page->findChild<QLineEdit*>(QString::fromLatin1(name));
      // The field may sit deeper than directly in the card, so its corner is mapped into the
      // card's coordinates before the two rectangles are compared.
      const QRect inCard(field->mapTo(page->findChild<QWidget*>(QStringLiteral("loginCard")), QPoint(0, 0)), field->size());
      QVERIFY2(page->findChild<QWidget*>(QStringLiteral("loginCard"))->rect().contains(inCard), name);
      // The parent clips the field too, so fitting into the card is not enough for the underline
      // to be drawn.
      QVERIFY2(field->parentWidget()->rect().contains(field->geometry()), name);
    }
  }

  void eyeShowsThePassword() {
    PageHost host;
    auto* page = new LoginPage(prefs(), fake_.services());
    host.nav->push(page, QStringLiteral("login"));
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // The eye is an action and not a button, so it is triggered directly and not clicked. The
    // page's own flag and the field's echo mode must change together.
    page->findChild<QAction*>(QStringLiteral("eye"))->trigger();
    QVERIFY(page->passwordShown());
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
  }

 private:
  // Optional so that `init` can build new ones for each run and `cleanup` can choose the moment
  // and the order in which they go.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  // Pages get their data layer from this object through `services()`, and tests go on changing its
  // answers afterwards, so it has to outlive the `PageHost` of each test.
  FakeServices fake_;
};

// Supplies a `main` with the application object that the widgets need. The moc output is included
// after it because the test class is declared in this .cpp.
QTEST_MAIN(ShellPagesTest)
#include "shell_pages_test.moc"
