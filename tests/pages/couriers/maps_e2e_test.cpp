// A courier request end to end against the stand-in backend: the real root view, login,
// routes, pages, data layer, maps web services and tiles; only the plugins are fakes.
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "pages/fakes/maps_fixture.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/couriers/restaurant_pick_location_windows_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;

// Drives the whole application the way a user would: each test builds a MyApp, logs in through the
// real form, opens a route by name and works the widgets it finds by object name. It then checks
// both ends, the state of the page and the requests the backend recorded. One backend serves the
// whole class and is reset before each test, while the preferences and the fake platform are built
// anew each time. Answers arrive asynchronously, so every step that depends on one polls with
// waitUntil before the next step touches its result.
class MapsE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Requests go straight to the backend, whatever proxy the machine is configured with.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // A skip raised in initTestCase skips all the tests of the class, so a machine that can't run
    // the backend reports a skip, not failures.
    if (!backend_.start()) QSKIP(qPrintable(backend_.skipReason()));
  }

  void init() {
    temp_.emplace();
    platform_.emplace();
    // The backend outlives the single test. The exact request counts checked below, such as one
    // placed order, hold only because each test starts from none.
    QVERIFY(backend_.post(QStringLiteral("/demo/reset"), QJsonObject()));
    noStartupRemindersDue();
  }
  void cleanup() {
    // Taken down in the reverse order of init. The MyApp of a test is a local variable, so it is
    // already destroyed by now and never outlives the fakes it runs on.
    platform_.reset();
    temp_.reset();
  }

  void courierToASearchedAddress() {
    MyApp app;
    Navigator* nav = startLoggedIn(app);
    MandadoPage* page = openCourierRequest(nav);
    QVERIFY(page);
    // The 1280 px window set by startLoggedIn gives the wide layout; the map preview examined
    // further down is taken from it.
    QVERIFY(page->isWide());
    QCOMPARE(page->originName(), QStringLiteral("Taquería El Fogón"));  // the login's restaurant
    QCOMPARE(page->originLat(), 19.0433);

    QVERIFY(chooseDestination(nav, page));

    // The distance and the quoted price.
    QCOMPARE(page->destinationName(),
             QStringLiteral("Centro Comercial Angelópolis, Blvd. del Niño Poblano 2510, Reserva Territorial Atlixcáyotl."));
    // The two points lie about 3.9 km apart in a straight line: 0.0127 degrees of latitude make
    // 1.4 km and 0.0349 degrees of longitude 3.7 km. The labels and the order below carry 4.
    const double km = getDistanceBetween2points(19.0433, -98.1981, 19.0306, -98.2330);
    QCOMPARE(page->distance(), km);
    QCOMPARE(page->price(), 41.0);  // the stand-in's tariff for 4 km under an agreement
    QCOMPARE(nav->findChild<QLabel*>(QStringLiteral("importe"))->text(), QStringLiteral("IMPORTE:  $41.00"));
    QCOMPARE(nav->findChild<QLabel*>(QStringLiteral("distanceText"))->text(), QStringLiteral("4.0 km"));

    // The route on the map: drawn in full, every tile of the stand-in on screen.
    RaduverePreviewMapWindows* preview = page->previewMap();
    QVERIFY(preview);
    QCOMPARE(preview->chip()->text(), QStringLiteral("Distancia: 4.0 km"));
    // The visible points grow while the route is being revealed, so 101 of them mean the reveal
    // has ended. Without this wait the picture below could catch half a route or a map with tiles
    // still loading.
    QVERIFY(waitUntil([&] { return preview->visiblePoints().size() == 101 && preview->map()->allTilesShown(); }, 15000));
    QCOMPARE(preview->map()->markers().size(), 3);
    const QImage shot = shootWidget(preview, QStringLiteral("e2e_route"));
    QVERIFY(shot.pixelColor(20, 240) != theme::palette::grey300);  // tiles, not the waiting background

    // The key went to the maps services only, and is in no log of them.
    const QJsonArray searches = backend_.requests(QStringLiteral("/maps/api/place/autocomplete/json"));
    QVERIFY(!searches.isEmpty());
    // A request without a key would give an empty string here, so the masked value also proves
    // that a key was sent.
    QCOMPARE(searches.last().toObject().value(QStringLiteral("query")).toObject().value(QStringLiteral("key")).toString(), QStringLiteral("***"));
    // Typing may set off several searches, but the one picked row costs one details request.
    QCOMPARE(backend_.requests(QStringLiteral("/maps/api/place/details/json")).size(), 1);

    // Ask for the courier.
    nav->findChild<QLineEdit*>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("María Hernández"));
    // Typed key by key, so the field gets real key events. The ten digits 2221234567 reach the
    // order as 2221-234567, which is checked below.
    QTest::keyClicks(nav->findChild<QLineEdit*>(QStringLiteral("telefono")), QStringLiteral("2221234567"));
    QTest::mouseClick(nav->findChild<QPushButton*>(QStringLiteral("solicitar")), Qt::LeftButton);
    // Going back to the dashboard is the sign of success; when the answer is lost, the next test
    // finds the page still open.
    QVERIFY(waitUntil([&] { return nav->routeNames() == QStringList{"home"}; }, 8000));
    const QJsonArray placed = backend_.requests(QStringLiteral("/order/restaurantPlaceOrder"));
    // A failed QCOMPARE leaves the test, so first() below is never called on an empty array.
    QCOMPARE(placed.size(), 1);
    const QJsonObject body = placed.first().toObject().value(QStringLiteral("body")).toObject();
    QVERIFY(body.value(QStringLiteral("mandado_destino")).toString().startsWith(QStringLiteral("Centro Comercial Angelópolis")));
    QCOMPARE(body.value(QStringLiteral("price")).toDouble(), 41.0);
    // toInt gives 0 for a number with a fraction, so this also shows that the order carries whole
    // kilometres: 4, not 3.9.
    QCOMPARE(body.value(QStringLiteral("total_distance_between_user_and_restaurant")).toInt(), 4);
    QCOMPARE(body.value(QStringLiteral("tipo_cobro")).toInt(), 3);
    QCOMPARE(body.value(QStringLiteral("mandado_tel")).toString(), QStringLiteral("2221-234567"));
    // Searching the raw text finds the maps key under whatever field it might have been sent.
    QVERIFY(!placed.first().toObject().value(QStringLiteral("raw")).toString().contains(kTestMapsKey));
  }

  // The answer to the request lost on its way back: the stand-in got it once, and the page
  // says it may have arrived, staying with everything typed.
  void courierRequestWithItsAnswerLost() {
    MyApp app;
    Navigator* nav = startLoggedIn(app);
    MandadoPage* page = openCourierRequest(nav);
    QVERIFY(page);
    QVERIFY(chooseDestination(nav, page));
    nav->findChild<QLineEdit*>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("María Hernández"));
    QTest::keyClicks(nav->findChild<QLineEdit*>(QStringLiteral("telefono")), QStringLiteral("2221234567"));
    QJsonObject lose;
    lose.insert(QStringLiteral("path"), QStringLiteral("/order/restaurantPlaceOrder"));
    lose.insert(QStringLiteral("count"), 1);
    // Has to be posted before the click. It names only the order's path, with a count of 1 for the
    // single order that the click sends.
    QVERIFY(backend_.post(QStringLiteral("/demo/loseAnswers"), lose));

    QTest::mouseClick(nav->findChild<QPushButton*>(QStringLiteral("solicitar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return nav->routeNames().last() == QLatin1String("alert"); }, 8000));
    // The alert lies over the courier page, which is still on the stack, so the page pointer stays
    // good for the checks below.
    QCOMPARE(nav->routeNames(), (QStringList{"home", "mandados", "alert"}));
    QCOMPARE(nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("El servidor no respondió. Es posible que tu solicitud sí haya llegado: revisa tus órdenes "
                            "antes de intentarlo de nuevo."));
    // One request, not none, shows that the order did arrive; one and not two shows that the page
    // did not send it again by itself.
    QCOMPARE(backend_.requests(QStringLiteral("/order/restaurantPlaceOrder")).size(), 1);
    QCOMPARE(page->destinationName().isEmpty(), false);  // nothing typed is lost
    QCOMPARE(nav->findChild<QLineEdit*>(QStringLiteral("preguntarPor"))->text(), QStringLiteral("María Hernández"));
  }

  void pastedShortLink() {
    MyApp app;
    Navigator* nav = startLoggedIn(app);
    QVERIFY(nav);
    nav->pushNamed(QStringLiteral("mandados"));
    auto* page = qobject_cast<MandadoPage*>(nav->top()->content());
    // False opens the sheet for the destination, which is the side the picked row fills in below.
    page->openSearchSheet(false);
    auto* field = nav->findChild<QLineEdit*>(QStringLiteral("searchField"));
    // Two redirects, then the place's name is read from the map address.
    field->setText(backend_.base() + QStringLiteral("/maps/l/cadena"));
    QWidget* row = nullptr;
    QVERIFY(waitUntil([&] { return (row = nav->findChild<QWidget*>(QStringLiteral("resultRow"))) != nullptr; }, 8000));
    QCOMPARE(backend_.requests(QStringLiteral("/maps/api/geocode/json")).last().toObject().value(QStringLiteral("query")).toObject()
                 .value(QStringLiteral("address")).toString(),
             QStringLiteral("Centro Comercial Angelópolis"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(120, 10));
    // The exact comparison works because the coordinate comes through unrounded. The price is
    // waited for as well, since it needs an answer of its own.
    QVERIFY(waitUntil([&] { return page->destinationLat() == 19.0306 && page->price() > 0; }, 8000));
  }

  void restaurantLocationSaved() {
    MyApp app;
    Navigator* nav = startLoggedIn(app);
    QVERIFY(nav);
    nav->pushNamed(QStringLiteral("restaurantpicklocationwindows"));
    auto* page = qobject_cast<RestaurantPickLocationWindowsPage*>(nav->top()->content());
    // The point is empty until the page has the restaurant's stored position, so it must not be
    // dereferenced before this wait.
    QVERIFY(waitUntil([&] { return page->selectedPoint().has_value(); }, 8000));
    QCOMPARE(page->selectedPoint()->lat, 19.0433);
    // Sets the point directly instead of holding the map, so the coordinates to be saved are known
    // to the last digit.
    page->addMarker(19.0501, -98.2102);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("seleccionarUbicacion")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return nav->routeNames() == QStringList{"home"}; }, 8000));
    // The preferences keep coordinates as text, and the four decimals must survive the conversion.
    QCOMPARE(prefs().getLatitud(), QStringLiteral("19.0501"));
    QCOMPARE(prefs().getLongitud(), QStringLiteral("-98.2102"));
    // The courier request now starts from there.
    nav->pushNamed(QStringLiteral("mandados"));
    QCOMPARE(qobject_cast<MandadoPage*>(nav->top()->content())->originLng(), -98.2102);
  }

 private:
  // The courier request page over the dashboard, or null.
  static MandadoPage* openCourierRequest(Navigator* nav) {
    // A failed login passes through as null, so the callers need to check only the page.
    if (!nav) return nullptr;
    nav->pushNamed(QStringLiteral("mandados"));
    return qobject_cast<MandadoPage*>(nav->top()->content());
  }

  // Searches the destination and takes the first place found, up to the quoted price.
  static bool chooseDestination(Navigator* nav, MandadoPage* page) {
    QTest::mouseClick(nav->findChild<QWidget*>(QStringLiteral("destino")), Qt::LeftButton, {}, QPoint(120, 10));
    auto* field = nav->findChild<QLineEdit*>(QStringLiteral("searchField"));
    if (!field) return false;
    // Typed without the accent, this still finds Centro Comercial Angelópolis.
    QTest::keyClicks(field, QStringLiteral("angelopolis"));
    // Assigned inside the condition, so the row that ended the wait is the one clicked.
    QWidget* row = nullptr;
    if (!waitUntil([&] { return (row = nav->findChild<QWidget*>(QStringLiteral("resultRow"))) != nullptr; }, 8000))
      return false;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(120, 10));
    // The price comes after the pick, and the sheet must be gone before the callers use the form
    // beneath it.
    return waitUntil([&] { return page->price() > 0 && !page->searchSheet(); }, 8000);
  }

  // Shows the root view and logs the demo restaurant in; null when that did not happen.
  static Navigator* startLoggedIn(MyApp& app) {
    app.resize(1280, 720);
    app.show();
    LoginPage* page = nullptr;
    if (!waitUntil([&] { return (page = app.navigator()->findChild<LoginPage*>()) != nullptr; }, 10000)) return nullptr;
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("demo@zorpraduvere.com"));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    // Exactly one route: the login page must have been replaced, not left under the dashboard.
    if (!waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }, 10000)) return nullptr;
    return app.navigator();
  }

  DemoBackend backend_;
  // Optional, so that init and cleanup can build and destroy these around each test while the test
  // object itself lives on.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included here
// for the test to link.
QTEST_MAIN(MapsE2ETest)
#include "maps_e2e_test.moc"
