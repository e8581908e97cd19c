/*
 * Opens the real pages in a test window, clicks and types in them, and then checks three things:
 * what they show, which routes are open and which requests reached a local server. The server
 * picks its answer by path: map services and price quotes have canned replies that a test can
 * change, break or hold back, and the rest goes to the test's own handler. Some address-book tests
 * use a scripted repository in memory in its place. Preferences, platform plugins and server are
 * rebuilt before each test and must be in place before a page opens. Replies arrive through the
 * event loop, so results are polled for, and a held reply has to be released before its page can
 * go on.
 */
#include <QSignalSpy>
// The courier request, the saved-address picker, the address book, the add-address form and
// the restaurant location picker, driven through their views against an in-process server
// that stands in for the backend and the maps web services.
#include "core/async/platform_channel.h"
#include "core/config/constants.h"
#include "core/services/geolocation_service.h"
#include "core/async/task_utils.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/address_provider.h"
#include "domain/repositories/address_repository.h"
#include "fake_http_server.h"
#include "pages/fakes/fake_address_repository.h"
#include "pages/fakes/maps_fixture.h"
#include "pages/page_host.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/pages/couriers/add_address_widget.h"
#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/pages/couriers/mandado_address_page.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/couriers/restaurant_pick_location_windows_page.h"
#include "presentation/ui/fields.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"
#include "presentation/widgets/raster_map_view.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

using namespace testing_support;
using nlohmann::json;

namespace {

// One saved address as the backend sends it. The contact's name travels in "instructions" and the
// phone in "contact_phone". The street is "Calle <id>", so a test can derive the expected text
// from the id: address 2 is "Calle 2".
QByteArray address(int id, const QString& name, int isDefault = 0) {
  // Every inner pair starts with a string, which makes nlohmann build an object here and not an
  // array of arrays.
  json a = {{"id", id},          {"street", QStringLiteral("Calle %1").arg(id).toStdString()},
            {"apartment", ""},   {"city", "Puebla"},
            {"state", "Puebla"}, {"zip", "72000"},
            {"country", "México"}, {"lat", 19.05},
            {"long", -98.21},    {"instructions", name.toStdString()},
            {"defaultAddress", isDefault}, {"user_id", 301},
            {"contact_phone", "2221-000000"}};
  return QByteArray::fromStdString(a.dump());
}

// A page of "count" addresses numbered from "from": page(11, 10) holds 11 to 20. Handlers that
// serve any page pass skip + 1. A count of 0 gives an empty list.
QByteArray page(int from, int count) {
  QByteArray out = "{\"data\":[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + address(from + i, QStringLiteral("Contacto %1").arg(from + i));
  return out + "]}";
}

// Throws when the body is not JSON, and the empty body of a GET is not, so call it for requests
// that carry a body.
json bodyOf(const RecordedRequest& r) { return json::parse(r.body.toStdString()); }

// A member as text: strings as they are, anything else as JSON.
QString str(const json& j) { return QString::fromStdString(j.is_string() ? j.get<std::string>() : j.dump()); }

// A macro, so that a mismatch leaves the calling test and is reported at its line. nlohmann sorts
// the members of an object, so their order does not matter, but number types do: 4.0 is dumped as
// "4.0" and 4 as "4".
#define QCOMPARE_JSON(actual, expected) \
  QCOMPARE(QString::fromStdString((actual).dump()), QString::fromStdString((expected).dump()))

// The server: the backend's paths, the maps web services and the tiles, by path.
struct Backend {
  // Records what arrives, and answers through the handler set in the constructor.
  FakeHttpServer server;
  // The test's own answers for paths the constructor does not handle; while unset they get an
  // empty list. It runs when a request arrives, so whatever it captures by reference must live
  // until the last request.
  std::function<ScriptedReply(const RecordedRequest&)> backend;
  // The place chosen in the searches. Between it and the restaurant's point from init() the app
  // counts 4.0 km, which the expected price of 67.00 rests on.
  QByteArray details = "{\"result\":{\"geometry\":{\"location\":{\"lat\":19.0306,\"lng\":-98.233}}}}";
  // The form builds the street from the components: route, number, then sublocality. The formatted
  // address spells the street without "del", so taking the text from there would show. No
  // component names the state, which is why the saved address has an empty one.
  QByteArray geocode =
      "{\"results\":[{\"formatted_address\":\"Blvd. Niño Poblano 2510, Reserva, Puebla\",\"place_id\":\"g\","
      "\"address_components\":["
      "{\"long_name\":\"2510\",\"types\":[\"street_number\"]},"
      "{\"long_name\":\"Blvd. del Niño Poblano\",\"types\":[\"route\"]},"
      "{\"long_name\":\"Reserva Territorial\",\"types\":[\"political\",\"sublocality\"]},"
      "{\"long_name\":\"Puebla\",\"types\":[\"locality\",\"political\"]},"
      "{\"long_name\":\"México\",\"types\":[\"country\"]},"
      "{\"long_name\":\"72830\",\"types\":[\"postal_code\"]}]}]}";

  // The place autocomplete's answer; held until released when asked to.
  QByteArray predictions =
      "{\"predictions\":[{\"place_id\":\"p1\",\"description\":\"Angelópolis, Blvd. del Niño "
      "Poblano, Puebla, México\"},{\"place_id\":\"p2\",\"description\":\"Centro, Puebla\"}]}";
  // Read when a request arrives: changing it later does not free a reply that is already held,
  // releaseHeld() does.
  bool holdSearches = false;
  // The price quote's answer: 200 the tariff, 0 none at all, any other status a failure.
  int quoteStatus = 200;
  // Holds a quote of any status except 0, where the connection is closed before this is looked at.
  bool holdQuotes = false;

  // Answers the maps web services in place of the above while set (a refusing or silent service).
  std::function<std::optional<ScriptedReply>(const RecordedRequest&)> maps;

  // The handler keeps "this", so a Backend must stay where it was built. The fixture uses
  // emplace(), which constructs it in place.
  Backend() {
    server.setHandler([this](const RecordedRequest& r) {
      // Asked before the canned answers. Returning nullopt lets a test break one service and leave
      // the others working.
      if (maps && r.path.startsWith("/maps/"))
        if (std::optional<ScriptedReply> reply = maps(r)) return *reply;
      if (r.path.startsWith("/maps/api/place/autocomplete")) {
        ScriptedReply reply = ScriptedReply::json(200, predictions);
        if (holdSearches) reply.mode = ScriptedReply::Mode::hold;
        return reply;
      }
      if (r.path.startsWith("/maps/api/place/details")) return ScriptedReply::json(200, details);
      if (r.path.startsWith("/maps/api/geocode")) return ScriptedReply::json(200, geocode);
      // No map pictures are served, so the map views in these tests run without tiles.
      if (r.path.startsWith("/rastertiles/")) return ScriptedReply::json(404, "");
      if (r.path == "/order/calculateServicePrice") {
        if (quoteStatus == 0) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
        const double km = bodyOf(r)["km"].get<double>();
        // The tariff is 35 plus 8 for each kilometre, with one decimal: 4.0 km costs 67.0 and 0 km
        // costs 35.0. The prices expected in the tests follow from it.
        ScriptedReply reply = quoteStatus == 200 ? ScriptedReply::json(200, "{\"data\":{\"costo_servicio\":" +
                                                                                QByteArray::number(35 + km * 8, 'f', 1) + "}}")
                                                 : ScriptedReply::json(quoteStatus, "{}");
        if (holdQuotes) reply.mode = ScriptedReply::Mode::hold;
        return reply;
      }
      // Whatever is left goes to the test's handler, or gets an empty list, which the address
      // pages read as a book without addresses.
      if (backend) return backend(r);
      return ScriptedReply::json(200, "{\"data\":[]}");
    });
  }
  // Matches by the start of the path, so "/address/getAddressbyUserId" also finds
  // "/address/getAddressbyUserIdandText". The result is a copy, so requests that arrive later do
  // not change it.
  QList<RecordedRequest> requests(const QByteArray& prefix) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests())
      if (r.path.startsWith(prefix)) out << r;
    return out;
  }
};

// Null when the top page is of another type, or when there is none. Tests use that to tell which
// page is open.
template <typename T>
T* topAs(PageHost& host) {
  return qobject_cast<T*>(host.top());
}

// Sends key presses, because setText() does not emit QLineEdit::textEdited as real typing does.
// The text is added at the cursor: "ce" and then "ntro" leaves "centro".
void typeInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClicks(field, text);
}

// A widget of the top route (earlier dialogs may linger until deleted).
template <typename T>
T* onTop(PageHost& host, const QString& name) {
  return host.nav->top() && host.nav->top()->content() ? host.nav->top()->content()->findChild<T*>(name) : nullptr;
}

// How many widgets of that name are on screen (those taken away may linger until deleted).
int shownCount(PageHost& host, const QString& name) {
  // Searches the whole navigator and not just the top route, so a sheet lying under a dialog is
  // counted as well.
  int n = 0;
  for (QWidget* w : host.nav->findChildren<QWidget*>(name))
    if (w->isVisible()) ++n;
  return n;
}

// The message under a form's field, empty when none shows.
QString errorUnder(QWidget* edit) {
  // Climbs from the edit to the field around it. An edit outside any field gives a text that no
  // test expects, so a changed layout fails instead of passing as "no message".
  for (QWidget* w = edit; w; w = w->parentWidget())
    if (auto* field = qobject_cast<ui::FilledField*>(w)) return field->error();
  return QStringLiteral("(no field)");
}

// Also empty when the top route has no such label, so tests check that an alert is open, or wait
// for its text.
QString alertText(PageHost& host) {
  auto* label = onTop<QLabel>(host, QStringLiteral("dialogMessage"));
  return label ? label->text() : QString();
}

// A book of `count` saved addresses (ids 1 to count, the first the default) that answers its
// pages of 10 on the next turn of the event loop.
std::shared_ptr<FakeAddressRepository> bookOf(int count) {
  // A book in memory for pages that are built with their own provider. The test can script
  // failures for it and read back which pages, deletes and defaults were asked of it.
  auto repo = std::make_shared<FakeAddressRepository>();
  repo->script->delayMs = 0;
  for (int i = 0; i < count; ++i) {
    AddressModel a;
    a.id = 1 + i;
    a.street = QStringLiteral("Calle %1").arg(1 + i);
    a.instructions = QStringLiteral("Contacto %1").arg(1 + i);
    a.contactPhone = QStringLiteral("2221-000000");
    a.lat = 19.05;
    a.lng = -98.21;
    a.defaultAddress = i == 0 ? 1 : 0;
    repo->book << a;
  }
  return repo;
}

// Scrolls a paged list to its end until it holds `count` rows.
bool loadUntil(PagedList* list, const std::function<int()>& rows, const std::function<bool()>& loading, int count) {
  // Every arrival at the end asks for one more page, and the bar's maximum grows with the rows, so
  // it is read anew each round. From 10 rows to 1000 that is 99 rounds. Returns true at once when
  // there are enough rows, and false when one page does not come in time.
  QScrollBar* bar = list->scrollArea()->verticalScrollBar();
  while (rows() < count) {
    const int had = rows();
    bar->setValue(bar->maximum());
    if (!waitUntil([&] { return rows() > had && !loading(); })) return false;
  }
  return true;
}

// Places found by a search, "Lugar 0" to "Lugar <count - 1>".
QList<LocationResultsModel> places(int count) {
  QList<LocationResultsModel> out;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    LocationResultsModel r;
    // These ids differ from the canned "p1" and "p2", so the details request shows whether the
    // injected place was the one chosen.
    r.placeId = QStringLiteral("p-%1").arg(i);
    r.mainText = QStringLiteral("Lugar %1").arg(i);
    r.secondaryText = QStringLiteral("Puebla, Pue.");
    out << r;
  }
  return out;
}

}  // namespace

// Pages are made by route name through a PageHost, or built by hand where they need a scripted
// book. Each test has its own host, so no route is carried over from one test to the next.
class AddressPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // The pages talk to a server on the loopback address, and a proxy in between could answer in its
  // place.
  void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

  // Pages open with what is stored here, so all of it must be set before a test makes its
  // PageHost. The three resources are created in the order in which cleanup() undoes them
  // backwards.
  void init() {
    temp_.emplace();
    platform_.emplace();
    backend_.emplace();
    const QString base = backend_->server.baseUrl();
    for (const char* key : {"backend_url", "image_url"}) AppConfig::instance().setOverride(QString::fromLatin1(key), base);
    pointMapsAt(base);
    UserPreferencesRepositoryImpl& p = prefs();
    // The ids 57 and 301 come back in the expected request bodies as restaurant_id and user_id,
    // and the city id 3 as tax_id. Changing one here means changing those bodies.
    QCoro::waitFor(p.setRestaurantId(57));
    QCoro::waitFor(p.setUserId(301));
    QCoro::waitFor(p.setCiudadId(3));
    QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
    // The restaurant's point, used as the origin of a new courier request and compared as text in
    // the requests and in the saved location.
    QCoro::waitFor(p.setLatitud(QStringLiteral("19.0433")));
    QCoro::waitFor(p.setLongitud(QStringLiteral("-98.1981")));
    QCoro::waitFor(p.setCityName(QStringLiteral("Puebla")));
    // With agreements there are three charge types, and the agreement one is chosen at the start;
    // it is sent as tipo_cobro 3.
    QCoro::waitFor(p.setHasAgreements(true));
  }
  // The server goes before the plugins and the preferences, the reverse of how init() made them.
  void cleanup() {
    backend_.reset();
    platform_.reset();
    temp_.reset();
  }

  // --- the courier request ------------------------------------------------------------------

  void chargeTypes() {
    // A new host for each value, because a page takes its charge types from the preference when it
    // opens. Without agreements one entry is missing and charging the customer is the one chosen
    // at the start.
    for (bool agreements : {false, true}) {
      QCoro::waitFor(prefs().setHasAgreements(agreements));
      PageHost host;
      host.nav->pushNamed(QStringLiteral("mandados"));
      auto* page = topAs<MandadoPage>(host);
      QVERIFY(page);
      auto* box = host.find<QComboBox>(QStringLiteral("tipoCobro"));
      QCOMPARE(box->count(), agreements ? 3 : 2);
      QCOMPARE(page->chargeType(), agreements ? QStringLiteral("CONVENIO ZORP RADUVERE") : QStringLiteral("COBRAR AL CLIENTE"));
      QCOMPARE(box->currentText(), page->chargeType());
    }
    QCOMPARE(tipoCobro().size(), 3);  // the shared list never changes
  }

  // The layout changes between 600 and 601 pixels: at 600 there is the bottom bar and no map, at
  // 601 the map and no bar. The resize shows that an open page switches over too.
  void layoutByWidth() {
    PageHost host(QSize(600, 700));
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    QVERIFY(!page->isWide());
    QVERIFY(!page->previewMap());
    QVERIFY(host.find<QWidget>(QStringLiteral("bottomBar"))->isVisible());
    host.resize(QSize(601, 700));
    QVERIFY(page->isWide());
    QVERIFY(page->previewMap());  // the origin is set
    QVERIFY(!host.find<QWidget>(QStringLiteral("bottomBar"))->isVisible());

    // Both latitudes 0: no map. It comes back afresh when a point is set again.
    QCoro::waitFor(prefs().setLatitud(QString()));  // a stored text that is no number counts as 0
    // A second host, so that this page starts from the emptied latitude. The one above opened with
    // the old value.
    PageHost other(QSize(1000, 700));
    other.nav->pushNamed(QStringLiteral("mandados"));
    auto* empty = topAs<MandadoPage>(other);
    // The destination has not been chosen either, so both latitudes are 0 and even this wide page
    // has no map.
    QCOMPARE(empty->originLat(), 0.0);
    QVERIFY(!empty->previewMap());
  }

  // The whole path of a normal choice: type, wait for the places, click one, read its point,
  // measure the distance and ask for the price.
  void searchAndChooseDestination() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("destino")), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(page->searchSheet());
    QCOMPARE(host.find<QLabel>(QStringLiteral("searchInstructions"))->text(),
             QStringLiteral("Ingresa la dirección a donde quieras enviar tu mandado. Te recomendamos iniciar con la "
                            "colonia, si cuentas con un link de Google Maps puedes pegarlo."));
    auto* field = host.find<QLineEdit>(QStringLiteral("searchField"));

    // Two characters: after the pause, the no-results block, and nothing asked.
    typeInto(field, QStringLiteral("ce"));
    // 700 ms after the last key nothing shows yet, so the pause before a search is longer than
    // that. The block then comes without a request, because two characters are too few to search
    // for.
    QTest::qWait(700);
    QVERIFY(!host.find<QWidget>(QStringLiteral("noResults")));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("noResults")) != nullptr; }));
    QCOMPARE(backend_->requests("/maps/").size(), 0);

    // Typing without a pause asks once, for the whole text.
    typeInto(field, QStringLiteral("ntro"));
    // Four more keys turn the text into "centro". The single request shows that each key starts
    // the pause again.
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }));
    QCOMPARE(backend_->requests("/maps/api/place/autocomplete").size(), 1);
    QVERIFY(backend_->requests("/maps/api/place/autocomplete")[0].path.contains("input=centro&"));
    QVERIFY(host.find<QLabel>(QStringLiteral("resultsHeading")));

    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton, {}, QPoint(100, 10));
    // The sheet closing and the price arriving are separate events, so both are waited for.
    QVERIFY(waitUntil([&] { return page->price() > 0 && !page->searchSheet(); }));
    // Main and secondary text joined by a comma. The fourth piece of the description, "México",
    // was dropped when the prediction was read.
    QCOMPARE(page->destinationName(), QStringLiteral("Angelópolis, Blvd. del Niño Poblano, Puebla."));
    QCOMPARE(page->destinationLat(), 19.0306);
    const double km = getDistanceBetween2points(19.0433, -98.1981, 19.0306, -98.233);
    QCOMPARE(page->distance(), km);
    // The helper gives exactly 4.0 for these two points, so the JSON text "4.0" and the price can
    // be compared without a tolerance.
    QCOMPARE(km, 4.0);
    const auto quotes = backend_->requests("/order/calculateServicePrice");
    QCOMPARE(quotes.size(), 1);
    // The quote names the stored city, the distance, the restaurant and the number of the chosen
    // charge type. The whole body is compared, so an extra member would fail as well.
    QCOMPARE_JSON(bodyOf(quotes[0]), json::parse("{\"tax_id\":3,\"km\":4.0,\"restaurant_id\":57,\"tipo_cobro\":3}"));
    // 35 + 4.0 * 8 = 67.
    QCOMPARE(page->price(), 67.0);
    QCOMPARE(host.find<QLabel>(QStringLiteral("importe"))->text(), QStringLiteral("IMPORTE:  $67.00"));
    QCOMPARE(host.find<QLabel>(QStringLiteral("distanceText"))->text(), QStringLiteral("4.0 km"));
    QVERIFY(page->previewMap());
    QCOMPARE(page->previewMap()->chip()->text(), QStringLiteral("Distancia: 4.0 km"));
  }

  // The sheet shows places, or that there are none, only once the search answered; until then
  // it keeps what it showed.
  void searchSheetWaitsForTheAnswer() {
    backend_->holdSearches = true;
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    page->openSearchSheet(false);
    auto* field = host.find<QLineEdit>(QStringLiteral("searchField"));
    // Counts visible widgets, because blocks already taken away may still exist until they are
    // deleted.
    const auto shows = [&](const char* name) { return shownCount(host, QString::fromLatin1(name)); };

    typeInto(field, QStringLiteral("cen"));
    // One held reply means that the request has arrived and its answer is waiting. Only then does
    // an empty sheet say anything about what it shows before an answer.
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    // Lets pending updates run, so a block shown too early would be there to be counted.
    QCoreApplication::processEvents();
    QCOMPARE(shows("noResults"), 0);
    QCOMPARE(shows("resultRow"), 0);
    QCOMPARE(page->searchText(), QStringLiteral("cen"));
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return shows("resultRow") == 2; }));
    QCOMPARE(shows("noResults"), 0);

    // A search that finds nothing: the places found before stay until it answers.
    backend_->predictions = "{\"predictions\":[]}";
    // The canned answer was changed before typing because the body of a held reply is fixed when
    // the request arrives. The text is now "cenzzz".
    typeInto(field, QStringLiteral("zzz"));
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    QCoreApplication::processEvents();
    QCOMPARE(shows("noResults"), 0);
    // Both places of the first search are still there while the second one is waiting.
    QCOMPARE(shows("resultRow"), 2);
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return shows("noResults") == 1; }));
    QCOMPARE(shows("resultRow"), 0);

    // A search that fails answers too: that it failed, rather than the places of an older text.
    backend_->predictions = "{\"predictions\":[{\"place_id\":\"p2\",\"description\":\"Centro, Puebla\"}]}";
    // Starts over and finds one place, so that the failure below has a row on screen to replace.
    field->clear();
    typeInto(field, QStringLiteral("centro"));
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return shows("resultRow") == 1; }));
    backend_->predictions = "not json";
    typeInto(field, QStringLiteral("s"));
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    // Still the old row while the answer is held. The failure removes it only once it is known.
    QCOMPARE(shows("resultRow"), 1);
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return shows("searchFailed") == 1; }));
    QCOMPARE(shows("resultRow"), 0);
    QCOMPARE(shows("noResults"), 0);
  }

  // A search that failed says so, not that nothing was found (retyping would not help); a later
  // search that finds nothing says that. A chosen place whose location cannot be read is said
  // too, and the sheet stays with what was typed.
  void aFailedSearchOrPlaceSaysSo_data() {
    QTest::addColumn<QString>("service");  // "autocomplete" or "details"
    QTest::addColumn<QString>("answer");   // "no answer", a status, or a body answered with 200
    QTest::newRow("search: not JSON") << "autocomplete" << "not json";
    QTest::newRow("search: server error") << "autocomplete" << "500";
    QTest::newRow("search: no answer") << "autocomplete" << "no answer";
    QTest::newRow("place: server error") << "details" << "500";
    QTest::newRow("place: no answer") << "details" << "no answer";
    // The service answers 200 with valid JSON, yet without a point. The lookup gives nothing
    // instead of throwing, and the user has to be told all the same.
    QTest::newRow("place: without a location") << "details" << "{\"result\":{\"geometry\":{}}}";
  }
  void aFailedSearchOrPlaceSaysSo() {
    QFETCH(QString, service);
    QFETCH(QString, answer);
    backend_->maps = [&](const RecordedRequest& r) -> std::optional<ScriptedReply> {
      // Breaks just the service named by the row. The "details" rows need a working autocomplete,
      // since a place has to be listed before it can be chosen.
      if (!r.path.startsWith("/maps/api/place/" + service.toLatin1())) return std::nullopt;
      if (answer == QLatin1String("no answer")) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
      if (answer == QLatin1String("500")) return ScriptedReply::json(500, "{}");
      return ScriptedReply::json(200, answer.toUtf8());
    };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    page->openSearchSheet(false);
    auto* field = host.find<QLineEdit>(QStringLiteral("searchField"));
    const auto shows = [&](const char* name) { return shownCount(host, QString::fromLatin1(name)); };
    typeInto(field, QStringLiteral("centro"));
    if (service == QLatin1String("autocomplete")) {
      // A long limit: the network stack may send a GET again by itself when the first try gets no
      // answer.
      QVERIFY(waitUntil([&] { return shows("searchFailed") == 1; }, 20000));
      QCOMPARE(shows("noResults"), 0);
      QStringList said;
      // The block holds several labels, so their texts are gathered and the message is looked for
      // among them.
      for (QLabel* l : host.find<QWidget>(QStringLiteral("searchFailed"))->findChildren<QLabel*>()) said << l->text();
      QVERIFY(said.contains(QStringLiteral("No se pudo hacer la búsqueda. Revisa tu conexión a internet e intenta de nuevo.")));
      // Answered again, and nothing found: that is said, not the failure.
      backend_->maps = {};
      backend_->predictions = "{\"predictions\":[]}";
      // One more letter starts a new search, this time against the service working again.
      typeInto(field, QStringLiteral("x"));
      QVERIFY(waitUntil([&] { return shows("noResults") == 1; }));
      QCOMPARE(shows("searchFailed"), 0);
      return;
    }
    // The two canned places. The first is clicked, and its point is what cannot be read.
    QVERIFY(waitUntil([&] { return shows("resultRow") == 2; }));
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 20000));
    QCOMPARE(alertText(host), QStringLiteral("No se pudo consultar la ubicación elegida. Intenta de nuevo o elige otro resultado."));
    // Takes the alert away. Beneath it the sheet must be as it was: same text, same two places and
    // no destination set, so another result can be chosen at once.
    host.nav->pop();
    QVERIFY(page->searchSheet());
    QCOMPARE(field->text(), QStringLiteral("centro"));
    QCOMPARE(page->destinationName(), QString());
    QCOMPARE(shows("resultRow"), 2);
  }

  void pointsWithoutAQuote() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    // Swapping before a destination: the restaurant becomes the destination, nothing recomputed.
    page->swapPoints();
    // The swap exchanged the restaurant with a destination not yet chosen, so the origin is now an
    // unset point at latitude 0.
    QCOMPARE(page->originLat(), 0.0);
    QCOMPARE(page->destinationName(), QStringLiteral("Taquería El Fogón"));
    QCOMPARE(page->distance(), 0.0);
    // The stack in each row has two faces: index 1 for a point that is not set, index 0 for one
    // that is. After the swap the origin shows the first and the destination the second.
    QCOMPARE(host.find<QWidget>(QStringLiteral("origen"))->findChild<QStackedWidget*>()->currentIndex(), 1);
    QCOMPARE(host.find<QWidget>(QStringLiteral("destino"))->findChild<QStackedWidget*>()->currentIndex(), 0);
    QCOMPARE(backend_->requests("/order/").size(), 0);

    // With the origin at latitude 0, a chosen destination leaves distance and price alone.
    page->openSearchSheet(false);
    typeInto(host.find<QLineEdit>(QStringLiteral("searchField")), QStringLiteral("angel"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }));
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(waitUntil([&] { return !page->searchSheet(); }));
    // The destination now has a real point, but with an unset origin there is nothing to measure
    // from, so neither a distance nor a price is asked for.
    QCOMPARE(page->distance(), 0.0);
    QCOMPARE(backend_->requests("/order/").size(), 0);

    // A new charge type asks for the price of the current distance, 0 included.
    auto* box = host.find<QComboBox>(QStringLiteral("tipoCobro"));
    // setCurrentIndex() alone does not emit activated(), which Qt sends when a user picks an
    // entry. The signal is emitted by hand to run the page's reaction.
    box->setCurrentIndex(0);
    emit box->activated(0);
    QVERIFY(waitUntil([&] { return backend_->requests("/order/calculateServicePrice").size() == 1; }));
    QCOMPARE(bodyOf(backend_->requests("/order/calculateServicePrice")[0])["km"].get<double>(), 0.0);
    // The first entry of the list is sent as 1.
    QCOMPARE(bodyOf(backend_->requests("/order/calculateServicePrice")[0])["tipo_cobro"].get<int>(), 1);
    // The tariff at 0 km: 35 + 0 * 8 = 35.
    QVERIFY(waitUntil([&] { return page->price() == 35.0; }));
  }

  // The summary is checked whole for the usual case, then only for its pick-up line after a swap,
  // which makes the origin something other than the restaurant.
  void summaryNamesThePickUpOnlyWhenElsewhere() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    host.find<QLineEdit>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("Ana"));
    host.find<QLineEdit>(QStringLiteral("telefono"))->setText(QStringLiteral("2221-234567"));
    host.find<QPlainTextEdit>(QStringLiteral("datosAdicionales"))->setPlainText(QStringLiteral("Portón negro"));
    host.find<QPlainTextEdit>(QStringLiteral("comentarios"))->setPlainText(QStringLiteral("Rápido"));
    // No destination was chosen, so its line ends after the colon. There is no pick-up line, since
    // the origin is the restaurant itself.
    QCOMPARE(page->summaryText(), QStringLiteral("\n\nMANDADO: \n - Se ENTREGA en: \n - Datos adicionales: Portón negro\n"
                                                 " - Preguntar por: Ana\n - Telefono: 2221-234567\n"
                                                 " - Tipo de cobro: CONVENIO ZORP RADUVERE\n - Comentarios: Rápido"));
    page->swapPoints();  // the origin is now empty: another place than the restaurant
    QCOMPARE(page->originName(), QString());
    QVERIFY(page->summaryText().contains(QStringLiteral(" - Se RECOGE en: \n")));
    // A second swap puts both points back, and the pick-up line goes again.
    page->swapPoints();
    QVERIFY(!page->summaryText().contains(QStringLiteral("Se RECOGE")));
  }

  // Nothing is filled in, so the page answers with its own alert and the backend must not see an
  // order.
  void requestNeedsDestinationContactAndPhone() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("solicitar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    QCOMPARE(alertText(host), QStringLiteral("Los campos: \"Ubicacion destino\" , \"Preguntar por\" y \"Telefono\" son obligatorios"));
    QCOMPARE(backend_->requests("/order/restaurantPlaceOrder").size(), 0);
  }

  // The three outcomes of sending. A lost answer has a text of its own because the order may have
  // been made, so the user is told to look before sending again.
  void requestSentClosesThePage_data() {
    QTest::addColumn<int>("status");          // the backend's answer, 0 for none at all
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("alert");
    QTest::newRow("accepted") << 200 << true << QString();
    QTest::newRow("refused: the page stays and says so") << 500 << false << QStringLiteral("Error de servidor");
    QTest::newRow("no answer: the page stays") << 0 << false
                                                << QStringLiteral("El servidor no respondió. Es posible que tu solicitud "
                                                                  "sí haya llegado: revisa tus órdenes antes de intentarlo "
                                                                  "de nuevo.");
  }
  void requestSentClosesThePage() {
    QFETCH(int, status);
    QFETCH(bool, closes);
    QFETCH(QString, alert);
    // The order is answered late, which gives the test time to look at the page while it is
    // sending. A closed connection cannot be held, so the row with status 0 returns first.
    backend_->backend = [status](const RecordedRequest& r) {
      if (r.path != "/order/restaurantPlaceOrder") return ScriptedReply::json(200, "{\"data\":[]}");
      if (status == 0) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
      ScriptedReply reply = ScriptedReply::json(status, "{\"data\":{\"order_id\":9}}");
      reply.mode = ScriptedReply::Mode::hold;
      return reply;
    };
    PageHost host;
    // A route underneath, so that the closing of the page can be seen: what remains is "base"
    // alone.
    host.nav->push(new QWidget, QStringLiteral("base"));
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    // The origin elsewhere: the request still carries the restaurant's stored coordinates.
    page->swapPoints();
    page->openSearchSheet(false);
    // Picks the restaurant as destination from the sheet's own row, without a search.
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("restaurantRow")), Qt::LeftButton, {}, QPoint(60, 10));
    QVERIFY(waitUntil([&] { return !page->searchSheet(); }));
    // The origin has no point, so the price comes from choosing the charge type.
    auto* box = host.find<QComboBox>(QStringLiteral("tipoCobro"));
    // Emits the signal for the entry already chosen, which is enough to ask for a quote. The
    // distance is 0, so the price is 35, and the request may go.
    emit box->activated(box->currentIndex());
    QVERIFY(waitUntil([&] { return page->isPriced(); }));
    host.find<QLineEdit>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("Ana López"));
    typeInto(host.find<QLineEdit>(QStringLiteral("telefono")), QStringLiteral("2221234567"));
    // Typed as ten digits, shown with the mask's dash. The same text, dash included, is expected
    // in the order as mandado_tel.
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("telefono"))->text(), QStringLiteral("2221-234567"));

    auto* button = host.find<QPushButton>(QStringLiteral("solicitar"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked straight after the click, with no waiting: the dialog and the locked button must be
    // there before the event loop can deliver a second press.
    QCOMPARE(host.names().last(), QStringLiteral("loading_dialog"));
    QVERIFY(!page->isReady());
    QCOMPARE(button->text(), QStringLiteral("... UN MOMENTO"));
    QTest::mouseClick(button, Qt::LeftButton);  // pressed again while sending: nothing
    if (status != 0) {
      // Waits until the order has reached the server before releasing it. With status 0 nothing is
      // held, so there is nothing to release.
      QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
      backend_->server.releaseHeld();
    }
    if (closes) {
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"base"}; }, 5000));
    } else {
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }, 8000));
      // The exact list shows that the loading dialog was closed before the alert opened.
      QCOMPARE(host.names(), (QStringList{"base", "mandados", "alert"}));
      QCOMPARE(alertText(host), alert);
      // The button must work again after a failure, or the user could not send what is still
      // filled in.
      QVERIFY(page->isReady());
      QCOMPARE(button->text(), QStringLiteral("SOLICITAR"));
      QCOMPARE(page->destinationName(), QStringLiteral("Taquería El Fogón"));  // nothing typed is lost
    }
    // Sent once, also when its answer was lost.
    const auto sent = backend_->requests("/order/restaurantPlaceOrder");
    // Counts the second press as well: neither it nor a lost answer may lead to a second order.
    QCOMPARE(sent.size(), 1);
    const json body = bodyOf(sent.first());
    // These are the stored coordinates, while the page's origin is an unset point after the swap.
    // str() accepts a member sent either as text or as a number.
    QCOMPARE(str(body["restaurant_lat"]), QStringLiteral("19.0433"));
    QCOMPARE(str(body["restaurant_long"]), QStringLiteral("-98.1981"));
    QCOMPARE(str(body["mandado_origen"]), QStringLiteral(""));
    QCOMPARE(str(body["mandado_destino"]), QStringLiteral("Taquería El Fogón"));
    QCOMPARE(str(body["mandado_nombre"]), QStringLiteral("Ana López"));
    QCOMPARE(str(body["mandado_tel"]), QStringLiteral("2221-234567"));
    QCOMPARE(str(body["user_id"]), QStringLiteral("301"));
    QCOMPARE(str(body["restaurant_id"]), QStringLiteral("57"));
    QCOMPARE(str(body["tipo_cobro"]), QStringLiteral("3"));
    // The pick-up line is there although its place is empty, because the origin is not the
    // restaurant.
    QVERIFY(QString::fromStdString(body["accepted_reason"].get<std::string>()).contains(QStringLiteral(" - Se RECOGE en: \n")));
  }

  // A quote that gives no price says so, and the request cannot go until one has: never at
  // "IMPORTE:  $0.00" for want of an answer.
  void aFailedQuoteHoldsTheRequest_data() {
    // Each failure has the same opening and then its cause, so the user can tell a server error
    // from a lost connection.
    QTest::addColumn<int>("status");  // 0: no answer at all
    QTest::addColumn<QString>("alert");
    QTest::newRow("server error") << 500 << QStringLiteral("No se pudo calcular el precio del servicio. Error de servidor");
    QTest::newRow("refused") << 400 << QStringLiteral("No se pudo calcular el precio del servicio. No se encontraron datos");
    QTest::newRow("no answer") << 0
                               << QStringLiteral("No se pudo calcular el precio del servicio. Revisa tu conexión a "
                                                 "internet e intenta de nuevo.");
  }
  void aFailedQuoteHoldsTheRequest() {
    QFETCH(int, status);
    QFETCH(QString, alert);
    // Set before the place is chosen, because choosing it is what asks for the quote.
    backend_->quoteStatus = status;
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = topAs<MandadoPage>(host);
    // Contact and phone are filled first, so that later on the missing price is the one thing that
    // can hold the request back.
    host.find<QLineEdit>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("Ana López"));
    typeInto(host.find<QLineEdit>(QStringLiteral("telefono")), QStringLiteral("2221234567"));
    page->openSearchSheet(false);
    typeInto(host.find<QLineEdit>(QStringLiteral("searchField")), QStringLiteral("angel"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }));
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton, {}, QPoint(100, 10));
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }, 8000));
    QCOMPARE(alertText(host), alert);
    QCOMPARE(host.names(), (QStringList{"mandados", "alert"}));  // the sheet closed: the point is taken
    // The failed quote does not undo the choice: destination and distance stay, and only the price
    // is missing.
    QCOMPARE(page->distance(), 4.0);
    QVERIFY(!page->isPriced());
    // The amount shown is the same as for a price of 0, so the page has to rely on isPriced() and
    // not on the number to know whether a quote was given.
    QCOMPARE(host.find<QLabel>(QStringLiteral("importe"))->text(), QStringLiteral("IMPORTE:  $0.00"));
    // The alert is closed by its button and its leaving is waited for, because the next check
    // looks for a new alert on top.
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"mandados"}; }));

    // Every field filled, yet nothing goes without a price.
    auto* button = host.find<QPushButton>(QStringLiteral("solicitar"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    QCOMPARE(alertText(host), QStringLiteral("No se puede solicitar el mandado sin el precio del servicio. Elige de "
                                             "nuevo el destino o el tipo de cobro para calcularlo."));
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"mandados"}; }));

    // A quote still on its way holds the request too.
    backend_->quoteStatus = 200;
    backend_->holdQuotes = true;
    auto* box = host.find<QComboBox>(QStringLiteral("tipoCobro"));
    // Choosing the charge type again asks for a new quote, which the server now holds.
    emit box->activated(box->currentIndex());
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    // A different text from the one for a failed quote: here waiting is enough, and nothing has to
    // be chosen again.
    QCOMPARE(alertText(host), QStringLiteral("Estamos calculando el precio del servicio. Intenta de nuevo en un momento."));
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"mandados"}; }));
    // Two presses so far, one without a price and one with a quote on its way, and no order sent.
    QCOMPARE(backend_->requests("/order/restaurantPlaceOrder").size(), 0);

    // Once quoted, it goes at that price.
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return page->isPriced(); }));
    QCOMPARE(host.find<QLabel>(QStringLiteral("importe"))->text(), QStringLiteral("IMPORTE:  $67.00"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return backend_->requests("/order/restaurantPlaceOrder").size() == 1; }, 5000));
    // The order carries the price of the released quote, 35 + 4.0 * 8 = 67, not the 0 that was
    // shown before.
    QCOMPARE(bodyOf(backend_->requests("/order/restaurantPlaceOrder")[0])["price"].get<double>(), 67.0);
  }

  void savedAddressFillsTheContactOfADestination() {
    // The handler is written ahead of the local variable "page" in the loop, which hides the
    // helper page() used here.
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/getAddressbyUserId") return ScriptedReply::json(200, page(1, 3));
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    // The same choice for both points: the contact of a saved address belongs to whoever receives
    // the delivery, so it is filled in for a destination and left alone for an origin.
    for (bool forOrigin : {true, false}) {
      PageHost host;
      host.nav->pushNamed(QStringLiteral("mandados"));
      auto* page = topAs<MandadoPage>(host);
      page->openSearchSheet(forOrigin);
      QTest::mouseClick(host.find<QWidget>(QStringLiteral("savedRow")), Qt::LeftButton, {}, QPoint(60, 10));
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("mandado_address"); }));
      auto* picker = topAs<MandadoAddressPage>(host);
      QVERIFY(waitUntil([&] { return picker->addresses().size() == 3; }));
      // The back button: no choice, the sheet stays.
      QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("back")), Qt::LeftButton);
      // Back in the sheet and not on the page beneath it, so another way of choosing is still
      // open.
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("mandadoSearch"); }));
      QTest::mouseClick(host.find<QWidget>(QStringLiteral("savedRow")), Qt::LeftButton, {}, QPoint(60, 10));
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("mandado_address"); }));
      // The picker was opened a second time and is a new page. The old pointer belongs to the
      // route that was closed.
      picker = topAs<MandadoAddressPage>(host);
      QVERIFY(waitUntil([&] { return picker->addresses().size() == 3; }));
      // Index 1 is the second card, the address with id 2: "Calle 2", "Contacto 2".
      QTest::mouseClick(picker->findChildren<QPushButton*>(QStringLiteral("usar")).at(1), Qt::LeftButton);
      // Choosing closes both the picker and the sheet under it.
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"mandados"}; }));
      const QString contact = host.find<QLineEdit>(QStringLiteral("preguntarPor"))->text();
      if (forOrigin) {
        QCOMPARE(page->originName(), QStringLiteral("Calle 2"));
        QCOMPARE(page->originLat(), 19.05);
        QCOMPARE(contact, QString());
      } else {
        QCOMPARE(page->destinationName(), QStringLiteral("Calle 2"));
        QCOMPARE(contact, QStringLiteral("Contacto 2"));
        QCOMPARE(host.find<QLineEdit>(QStringLiteral("telefono"))->text(), QStringLiteral("2221-000000"));
      }
    }
  }

  // National numbers are grouped 4-6, with the dash appearing at the fifth digit and anything past
  // ten digits cut off. A leading "+" switches to another grouping: "+522221234567" becomes "+52
  // 22 2123-4567". Other characters are dropped before the digits are grouped.
  void phoneMask_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four") << "2221" << "2221";
    QTest::newRow("five") << "22212" << "2221-2";
    QTest::newRow("ten") << "2221234567" << "2221-234567";
    QTest::newRow("eleven cut") << "22212345678" << "2221-234567";
    QTest::newRow("letters dropped") << "22a21-23 45x67" << "2221-234567";
    QTest::newRow("international") << "+522221234567" << "+52 22 2123-4567";
    QTest::newRow("international partial") << "+5222" << "+52 22";
  }
  void phoneMask() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(ui::PhoneLineEdit::mask(typed), shown);
  }

  // The pages are white from edge to edge under the application's style, scroll areas
  // included; the charge types open in a list styled like the field.
  void pagesAreWhite_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QSize>("size");
    // Three pages in four sizes, twelve rows. 601 is the narrowest width at which the courier page
    // uses its wide layout, and 420 is well inside the narrow one.
    for (const char* route : {"mandados", "mandado_address", "address"})
      for (const QSize size : {QSize(1280, 720), QSize(683, 700), QSize(601, 700), QSize(420, 760)})
        QTest::addRow("%s %dx%d", route, size.width(), size.height()) << QString::fromLatin1(route) << size;
  }
  void pagesAreWhite() {
    QFETCH(QString, route);
    QFETCH(QSize, size);
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path.startsWith("/address/getAddressbyUserId")) return ScriptedReply::json(200, page(1, 2));
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    theme::applyApplicationStyle();
    // Takes the style off again however the test ends, also when a check fails and returns early,
    // so that the other tests run unstyled.
    const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // The colour a widget shows where nothing paints over the window background. Finding it in the
    // picture means that an area was left unpainted.
    const QColor qtGrey = QApplication::style()->standardPalette().color(QPalette::Window);
    PageHost host(size);
    host.nav->pushNamed(route);
    // The two address pages are pictured once their rows are in. The courier page has no list to
    // wait for, so it counts as ready at once.
    QVERIFY(waitUntil([&] {
      if (auto* book = topAs<AddressPage>(host)) return book->addresses().size() == 2 && !book->isLoading();
      if (auto* picker = topAs<MandadoAddressPage>(host)) return picker->addresses().size() == 2 && !picker->isLoading();
      return true;
    }));
    // Time for the pages to be laid out and painted before the picture is taken.
    QTest::qWait(100);
    const QImage shot = host.scope.grab().toImage();
    // (A few pixels of that grey are letters' and borders' edges.)
    int grey = 0;
    // Every pixel is compared with the grey. At 1280 x 720 there are 921,600 pixels, so fewer than
    // 921 may match.
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == qtGrey) ++grey;
    QVERIFY2(grey < shot.width() * shot.height() / 1000, qPrintable(QString::number(grey)));
    // Only the courier page has this box. For the other routes the search gives null and the check
    // is skipped.
    if (auto* box = host.find<QComboBox>(QStringLiteral("tipoCobro"))) {
      QString why;
      QVERIFY2(listRowsReadable(box, 1, &why), qPrintable(why));
    }
  }

  // --- the saved-address picker ----------------------------------------------------------------

  void pickerPagesAndSearch() {
    backend_->backend = [](const RecordedRequest& r) {
      const json b = bodyOf(r);
      // Serves the plain list and the text search alike, since both paths begin this way, and
      // always a full page: skip 10 gives the ids 11 to 20. A full page is what lets the list go
      // on asking.
      if (r.path.startsWith("/address/getAddressbyUserId")) return ScriptedReply::json(200, page(b["skip"].get<int>() + 1, 10));
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host(QSize(800, 500));
    host.nav->pushNamed(QStringLiteral("mandado_address"));
    auto* picker = topAs<MandadoAddressPage>(host);
    QVERIFY(waitUntil([&] { return picker->addresses().size() == 10; }));
    const auto first = backend_->requests("/address/getAddressbyUserId");
    QCOMPARE_JSON(bodyOf(first[0]), json::parse("{\"user_id\":301,\"skip\":0,\"limit\":10}"));

    // A pause of 500 ms, then 300 ms more, then the first page of the search.
    typeInto(host.find<QLineEdit>(QStringLiteral("addressSearch")), QStringLiteral("Ana"));
    // Shorter than the 500 ms pause, so no search may have been sent yet.
    QTest::qWait(400);
    QCOMPARE(backend_->requests("/address/getAddressbyUserIdandText").size(), 0);
    // Three keys, one request, and it carries the complete text.
    QVERIFY(waitUntil([&] { return backend_->requests("/address/getAddressbyUserIdandText").size() == 1; }));
    QCOMPARE_JSON(bodyOf(backend_->requests("/address/getAddressbyUserIdandText")[0]),
             json::parse("{\"user_id\":301,\"text\":\"Ana\",\"skip\":0,\"limit\":10}"));
    QVERIFY(host.find<QToolButton>(QStringLiteral("clearSearch"))->isVisible());
    // The size alone proves nothing, since the list held ten rows before the search too. The
    // loading flag tells that the new page is in.
    QVERIFY(waitUntil([&] { return picker->addresses().size() == 10 && !picker->isLoading(); }));

    // The end of the list: the next ten of the same text.
    QScrollBar* bar = picker->list()->scrollArea()->verticalScrollBar();
    // The maximum stays 0 until the rows are laid out, and setting the bar to 0 would not move it
    // or ask for a page.
    QVERIFY(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    QVERIFY(waitUntil([&] { return picker->addresses().size() == 20; }));
    // The next page starts after the ten rows already there, and it comes from the search path,
    // not from the plain list.
    QCOMPARE(bodyOf(backend_->requests("/address/getAddressbyUserIdandText").last())["skip"].get<int>(), 10);

    // Cleared: the unfiltered first page again.
    QTest::mouseClick(host.find<QToolButton>(QStringLiteral("clearSearch")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return picker->listText().isEmpty() && picker->addresses().size() == 10 && !picker->isLoading(); }));
    // The last request of any kind. The body is compared whole, so a "text" member left over from
    // the search would fail.
    QCOMPARE_JSON(bodyOf(backend_->server.requests().last()), json::parse("{\"user_id\":301,\"skip\":0,\"limit\":10}"));

    // "USAR" answers the card's address.
    RouteResult result = host.nav->pushNamed(QStringLiteral("mandado_address"));
    auto* again = topAs<MandadoAddressPage>(host);
    QVERIFY(waitUntil([&] { return again->addresses().size() == 10; }));
    QTest::mouseClick(again->findChildren<QPushButton*>(QStringLiteral("usar")).at(2), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return result.isDone(); }));
    // Index 2 is the third card, and ids start at 1, hence 3.
    QCOMPARE(result.value().value<AddressModel>().id, 3);
  }

  // No handler is set, so the server's default empty list is what the picker reads.
  void emptyListTexts() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("mandado_address"));
    QVERIFY(waitUntil([&] { return !topAs<MandadoAddressPage>(host)->isLoading(); }));
    QCOMPARE(host.find<QLabel>(QStringLiteral("sinDatosMessage"))->text(),
             QStringLiteral("Aún no tienes direcciones para mostrar \n\n en tu listado de ubicaciones frecuentes."));
    // A restaurant id of 0 counts as not logged in, and the address book then has a text of its
    // own instead of the empty-book one.
    QCoro::waitFor(prefs().setRestaurantId(0));
    host.nav->pushNamed(QStringLiteral("address"));
    QVERIFY(waitUntil([&] { return !topAs<AddressPage>(host)->isLoading(); }));
    // Searched inside the top page, because the picker underneath has a label of the same name.
    QCOMPARE(topAs<AddressPage>(host)->findChild<QLabel*>(QStringLiteral("sinDatosMessage"))->text(),
             QStringLiteral("El listado de direcciones frecuentes solo se puede \n\n mostrar si ya iniciaste sesión."));
    QVERIFY(!topAs<AddressPage>(host)->findChild<QLabel*>(QStringLiteral("swipeHint"))->isVisible());
  }

  // --- the address book ---------------------------------------------------------------------

  // A book whose reply never came, or came and cannot be read, says it could not be read, and
  // a failure answer shows its message: an empty book's text would report the failure as a
  // book without addresses. A later page that fails keeps the rows and is asked again.
  void aBookThatCannotBeReadSaysSo_data() {
    // The "no answer" row closes the connection, so its status and body are not used. The first
    // three rows share one text, while a failure answer shows the message that belongs to its
    // status.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("text");
    const QString unreadable = QStringLiteral("No se pudieron consultar tus direcciones. \n\n Intenta de nuevo más tarde.");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>Bad gateway</html>") << false << unreadable;
    QTest::newRow("no data member") << 200 << QByteArray("{\"ok\":true}") << false << unreadable;
    QTest::newRow("no answer") << 200 << QByteArray() << true << unreadable;
    QTest::newRow("a failure answer") << 500 << QByteArray("{}") << false << QStringLiteral("Error de servidor");
  }
  void aBookThatCannotBeReadSaysSo() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, closes);
    QFETCH(QString, text);
    // Captured by reference: switching it changes the server's next answers without setting a new
    // handler.
    bool broken = true;
    backend_->backend = [&](const RecordedRequest& r) {
      if (r.path != "/address/getAddressbyUserId") return ScriptedReply::json(200, "{\"data\":[]}");
      const int skip = bodyOf(r)["skip"].get<int>();
      // While the server works there are two full pages: skip 0 gives 1 to 10, any other skip 11
      // to 20.
      if (!broken) return ScriptedReply::json(200, skip == 0 ? page(1, 10) : page(11, 10));
      if (closes) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
      return ScriptedReply::json(status, body);
    };
    PageHost host(QSize(800, 400));
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    // More than one label of this name may exist in the page, so the first one not hidden within
    // it counts.
    const auto shownText = [&] {
      for (QLabel* l : book->findChildren<QLabel*>(QStringLiteral("sinDatosMessage")))
        if (l->isVisibleTo(book)) return l->text();
      return QString();
    };
    QVERIFY(waitUntil([&] { return !book->isLoading() && shownText() == text; }));
    QVERIFY(!book->findChild<QLabel*>(QStringLiteral("swipeHint"))->isVisibleTo(book));

    // Once readable the book fills, and a later page that cannot be read keeps the rows and
    // is asked for again at the next arrival at the end.
    broken = false;
    // The signal that a pull at the top of the list sends, emitted directly to ask for the first
    // page again.
    emit book->list()->refreshRequested();
    QVERIFY(waitUntil([&] { return book->addresses().size() == 10 && !book->isLoading(); }));
    broken = true;
    QScrollBar* bar = book->list()->scrollArea()->verticalScrollBar();
    QVERIFY(waitUntil([&] { return bar->maximum() > 0; }));
    // Taken before scrolling. The wait below compares with it, because the failing page leaves no
    // other trace in the rows.
    const qsizetype asked = backend_->requests("/address/getAddressbyUserId").size();
    bar->setValue(bar->maximum());
    QVERIFY(waitUntil([&] { return backend_->requests("/address/getAddressbyUserId").size() > asked && !book->isLoading(); }));
    QCOMPARE(book->addresses().size(), 10);
    // The offset moves on only with a page that arrived. Had it gone to 10 here, the next try
    // would ask from 20 and the addresses 11 to 20 would be missing.
    QCOMPARE(book->pageOffset(), 0);
    broken = false;
    // The bar already stands at its end, and setting the same value again would not emit a change.
    // One step back makes the next line a new arrival.
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    QVERIFY(waitUntil([&] { return book->addresses().size() == 20; }));
    // The same page as the one that failed, asked for a second time.
    QCOMPARE(bodyOf(backend_->requests("/address/getAddressbyUserId").last())["skip"].get<int>(), 10);
  }

  // After a refresh, a delete or a new default, a read that gives no list says why the book is
  // empty, as the first read does, and a later empty answer that the book is empty; the
  // picker's lists the same.
  void aFailedReadAfterAChangeSaysWhy_data() {
    // The first word of a row's trigger chooses the page: rows starting with "picker" use the
    // picker, the others the address book.
    QTest::addColumn<QString>("trigger");  // "refresh", "delete", "default", "picker", "picker search"
    QTest::addColumn<QString>("failure");  // the repository's failure message; empty: no answer
    QTest::addColumn<QString>("text");
    const QString offline = QStringLiteral("Actualmente no tienes conexion a internet");
    const QString unreadable = QStringLiteral("No se pudieron consultar tus direcciones. \n\n Intenta de nuevo más tarde.");
    QTest::newRow("refresh, server error") << "refresh" << "Error de servidor" << "Error de servidor";
    QTest::newRow("delete, offline") << "delete" << offline << offline;
    QTest::newRow("default, no answer") << "default" << QString() << unreadable;
    QTest::newRow("default, refused") << "default" << "No se encontraron datos" << "No se encontraron datos";
    QTest::newRow("picker, offline") << "picker" << offline << offline;
    QTest::newRow("picker search, no answer") << "picker search" << QString() << unreadable;
  }
  void aFailedReadAfterAChangeSaysWhy() {
    QFETCH(QString, trigger);
    QFETCH(QString, failure);
    QFETCH(QString, text);
    auto repo = bookOf(3);
    // Breaks both ways of reading, the plain list and the text search. An empty failure text makes
    // the read throw, which stands for no answer; otherwise the repository reports the given
    // message.
    const auto breakReads = [&] {
      for (const char* op : {"getAddressbyUserId", "getAddressbyUserIdandText"}) {
        if (failure.isEmpty()) repo->script->throws.insert(QString::fromLatin1(op));
        else repo->script->failures.insert(QString::fromLatin1(op), failure);
      }
    };
    PageHost host;
    // The two pages have separate types, so what the shared checks need is kept here: the widget,
    // its list and a way to ask whether it is loading.
    QWidget* page;
    PagedList* list;
    std::function<bool()> loading;
    if (trigger.startsWith(QLatin1String("picker"))) {
      auto* picker = new MandadoAddressPage(prefs(), std::make_shared<AddressProvider>(repo));
      page = picker;
      list = picker->list();
      loading = [picker] { return picker->isLoading(); };
      host.nav->push(picker, QStringLiteral("mandado_address"));
      QVERIFY(waitUntil([&] { return picker->addresses().size() == 3 && !loading(); }));
      // Broken only after the first read succeeded, so that there are rows which the failing read
      // has to replace with its message.
      breakReads();
      if (trigger == QLatin1String("picker")) emit list->refreshRequested();
      else typeInto(host.find<QLineEdit>(QStringLiteral("addressSearch")), QStringLiteral("Ana"));
    } else {
      auto* book = new AddressPage(prefs(), std::make_shared<AddressProvider>(repo));
      page = book;
      list = book->list();
      loading = [book] { return book->isLoading(); };
      host.nav->push(book, QStringLiteral("address"));
      QVERIFY(waitUntil([&] { return book->addresses().size() == 3 && !loading(); }));
      breakReads();
      if (trigger == QLatin1String("refresh")) {
        emit list->refreshRequested();
      } else if (trigger == QLatin1String("delete")) {
        // The delete itself works and the read that follows it fails. The text must then explain
        // the empty list and not speak of the delete.
        book->confirmDelete(repo->book[1]);
        QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
        QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("eliminar")), Qt::LeftButton);
      } else {
        // The third card. The first address is already the default, so this one is a real change.
        QTest::mouseClick(book->findChildren<QPushButton*>(QStringLiteral("defaultChip")).at(2), Qt::LeftButton);
      }
    }
    const auto shownText = [&] {
      for (QLabel* l : page->findChildren<QLabel*>(QStringLiteral("sinDatosMessage")))
        if (l->isVisibleTo(page)) return l->text();
      return QString();
    };
    // One read when the page opened and at least one after the change. Searches are counted apart,
    // so they are added in.
    QVERIFY(waitUntil([&] { return repo->reads() + repo->script->count("getAddressbyUserIdandText") >= 2; }));
    QVERIFY(waitUntil([&] { return !loading() && !shownText().isEmpty(); }));
    QCOMPARE(shownText(), text);
    // The page alone: the loading dialog of the change and the question before a delete are both
    // gone.
    QCOMPARE(host.names().size(), 1);  // no dialog left open

    // A later read that answers an empty list is an empty book, not the old failure.
    repo->script->throws.clear();
    repo->script->failures.clear();
    repo->book.clear();
    // Counted before the next read, so that the wait below cannot be satisfied by the state the
    // failure left, which has no rows either.
    const qsizetype asked = repo->script->calls.size();
    // For the search the text is extended to "Anas", which asks again through the search. The
    // other cases read again by a refresh.
    if (trigger == QLatin1String("picker search")) typeInto(host.find<QLineEdit>(QStringLiteral("addressSearch")), QStringLiteral("s"));
    else emit list->refreshRequested();
    QVERIFY(waitUntil([&] { return repo->script->calls.size() > asked && !loading() && list->rowCount() == 0; }));
    QCOMPARE(shownText(), QStringLiteral("Aún no tienes direcciones para mostrar \n\n en tu listado de ubicaciones frecuentes."));
  }

  // A delete or a new default the backend did not make is said with its cause; the book is
  // read again and shows the addresses as they are, and a refused default is not stored.
  void aChangeNotMadeIsSaid_data() {
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("failure");  // empty: no answer
    QTest::addColumn<QString>("text");
    // Two changes with three failures each, six rows. Each text is an opening for the change
    // followed by the cause.
    for (bool remove : {true, false}) {
      const QString what = remove ? QStringLiteral("No se pudo eliminar la ubicación. ")
                                  : QStringLiteral("No se pudo establecer la ubicación como default. ");
      const char* name = remove ? "delete" : "default";
      QTest::addRow("%s, refused", name) << remove << "No se encontraron datos" << what + "No se encontraron datos";
      QTest::addRow("%s, offline", name) << remove << "Actualmente no tienes conexion a internet"
                                         << what + "Actualmente no tienes conexion a internet";
      QTest::addRow("%s, no answer", name) << remove << QString() << what + "El servidor no respondió.";
    }
  }
  void aChangeNotMadeIsSaid() {
    QFETCH(bool, remove);
    QFETCH(QString, failure);
    QFETCH(QString, text);
    auto repo = bookOf(3);
    const QString op = remove ? QStringLiteral("deleteAddress") : QStringLiteral("setDefaultAddress");
    // "unanswered" stands for a change whose reply never came, apart from the throwing reads used
    // in the test before. Its text says that the server did not respond.
    if (failure.isEmpty()) repo->script->unanswered.insert(op);
    else repo->script->failures.insert(op, failure);
    // Address 1 is stored as the default beforehand, so it can be seen afterwards that neither
    // change touched it.
    QCoro::waitFor(prefs().setDefaultAddress(1));
    PageHost host;
    auto* book = new AddressPage(prefs(), std::make_shared<AddressProvider>(repo));
    host.nav->push(book, QStringLiteral("address"));
    QVERIFY(waitUntil([&] { return book->addresses().size() == 3 && !book->isLoading(); }));
    if (remove) {
      book->confirmDelete(repo->book[1]);
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
      QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("eliminar")), Qt::LeftButton);
    } else {
      QTest::mouseClick(book->findChildren<QPushButton*>(QStringLiteral("defaultChip")).at(2), Qt::LeftButton);
    }
    // Two routes are the book and one alert, so a loading dialog left open would fail here.
    QVERIFY(waitUntil([&] { return repo->script->count(op) == 1 && host.names().size() == 2 && alertText(host) == text; }));
    QCOMPARE(host.names(), (QStringList{"address", "alert"}));
    QCOMPARE(onTop<QLabel>(host, QStringLiteral("dialogTitle"))->text(), QStringLiteral("IMPORTANTE"));
    // The second read shows that the book was asked for again after the failure, and all three
    // addresses are back.
    QVERIFY(waitUntil([&] { return repo->reads() == 2 && book->addresses().size() == 3 && !book->isLoading(); }));
    // -1 stands for "nothing stored", which no valid id or cleared value equals.
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 1);
  }

  // Swipes the same row twice: the first question is answered with "cancelar", the second with
  // "eliminar".
  void bookDeletesAfterConfirming() {
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/getAddressbyUserId") {
        // Later pages are empty, so reaching the end of this short list cannot add the same two
        // addresses again.
        if (bodyOf(r)["skip"].get<int>() > 0) return ScriptedReply::json(200, "{\"data\":[]}");
        return ScriptedReply::json(200, "{\"data\":[" + address(7, QStringLiteral("Ana"), 1) + "," + address(8, QStringLiteral("Luis")) + "]}");
      }
      if (r.path == "/address/deleteAddress" || r.path == "/address/setDefaultAddress")
        return ScriptedReply::json(200, "{\"data\":[" + address(7, QStringLiteral("Ana")) + "]}");
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    QVERIFY(waitUntil([&] { return book->addresses().size() == 2 && !book->isLoading(); }));
    QVERIFY(book->findChild<QLabel*>(QStringLiteral("swipeHint"))->isVisible());
    // Rows are named after the id of their address, "address-7" for the first.
    auto* row = book->findChild<SwipeRow*>(QStringLiteral("address-7"));
    QVERIFY(row);
    QCOMPARE(row->findChild<QPushButton*>(QStringLiteral("defaultChip"))->text(), QStringLiteral("Default"));

    row->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    QCOMPARE(row->offset(), 0);  // the row springs back at once
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("cancelar")), Qt::LeftButton);
    QCOMPARE(host.names().last(), QStringLiteral("address"));
    QCOMPARE(backend_->requests("/address/deleteAddress").size(), 0);

    // The row about to be deleted is stored as the default, so deleting it has to clear that
    // preference.
    QCoro::waitFor(prefs().setDefaultAddress(7));
    row->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    // Counted before the click, because the delete itself sets off the new read that is looked for
    // below.
    const int pagesBefore = int(backend_->requests("/address/getAddressbyUserId").size());
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("eliminar")), Qt::LeftButton);
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 0);  // before the request goes
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("address"); }));
    QCOMPARE_JSON(bodyOf(backend_->requests("/address/deleteAddress")[0]), json::parse("{\"id\":7}"));
    // Exactly one more read, and from the beginning, since the offsets of later pages shift when a
    // row goes.
    QVERIFY(waitUntil([&] { return backend_->requests("/address/getAddressbyUserId").size() == pagesBefore + 1; }));
    QCOMPARE(bodyOf(backend_->requests("/address/getAddressbyUserId").last())["skip"].get<int>(), 0);
  }

  // The change is held at the server so that the loading dialog can be seen while it is under way.
  // The id is stored once the answer has come.
  void bookMakesADefault() {
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/getAddressbyUserId")
        return ScriptedReply::json(200, "{\"data\":[" + address(8, QStringLiteral("Luis")) + "]}");
      if (r.path == "/address/setDefaultAddress") {
        ScriptedReply held = ScriptedReply::json(200, "{\"data\":[" + address(8, QStringLiteral("Luis"), 1) + "]}");
        held.mode = ScriptedReply::Mode::hold;
        return held;
      }
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    QVERIFY(waitUntil([&] { return book->addresses().size() == 1 && !book->isLoading(); }));
    auto* chip = book->findChild<QPushButton*>(QStringLiteral("defaultChip"));
    QCOMPARE(chip->text(), QStringLiteral("Establecer como default"));
    QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(host.names().last(), QStringLiteral("loading_dialog"));
    QVERIFY(waitUntil([&] { return backend_->server.heldCount() == 1; }));
    // Unlike a delete, this names the user as well, because the default is chosen among that
    // user's addresses.
    QCOMPARE_JSON(bodyOf(backend_->requests("/address/setDefaultAddress")[0]), json::parse("{\"id\":8,\"user_id\":301}"));
    backend_->server.releaseHeld();
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"}; }));
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 8);
    // The read at opening and one more after the change, which brings the new default to the rows.
    QVERIFY(waitUntil([&] { return backend_->requests("/address/getAddressbyUserId").size() == 2; }));
  }

  void bookAsksPageAfterPageAtItsEnd() {
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/getAddressbyUserId") {
        const int skip = bodyOf(r)["skip"].get<int>();
        // A full first page and nothing after it. The list does not take an empty page as the end
        // for good.
        return ScriptedReply::json(200, skip == 0 ? page(1, 10) : QByteArray("{\"data\":[]}"));
      }
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host(QSize(800, 400));
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    QVERIFY(waitUntil([&] { return book->addresses().size() == 10 && !book->isLoading(); }));
    QScrollBar* bar = book->list()->scrollArea()->verticalScrollBar();
    QVERIFY(waitUntil([&] { return bar->maximum() > 0; }));
    for (int expected : {10, 20, 30}) {
      // A step away and back, so that every round is a new arrival at the end even when no rows
      // were added and the maximum stayed the same.
      bar->setValue(bar->maximum() - 1);
      bar->setValue(bar->maximum());
      QVERIFY(waitUntil([&] { return !book->isLoading() && book->pageOffset() == expected; }));
      // The offset is also checked in the request that went out, so the page's own count and what
      // the server was asked agree.
      QVERIFY(waitUntil([&] {
        return bodyOf(backend_->requests("/address/getAddressbyUserId").last())["skip"].get<int>() == expected;
      }));
    }
    // Three empty pages later the first ten rows are unchanged.
    QCOMPARE(book->addresses().size(), 10);
  }

  // --- the add-address form ------------------------------------------------------------------

  void addAddressSearchAndPick() {
    // The backend answers a saved address with id 44. That id, which the form cannot know
    // beforehand, is expected as the stored default at the end.
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/createAddress") return ScriptedReply::json(200, "{\"data\":" + address(44, QStringLiteral("Rosa"), 1) + "}");
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    // Old results of another search do not show in a new form.
    AppScope::of(book)->locationBloc().setResults({LocationResultsModel::fromDescription(QStringLiteral("Viejo, x"), QStringLiteral("v"))});
    QTest::mouseClick(book->findChild<QToolButton*>(QStringLiteral("addAddress")), Qt::LeftButton);
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    QVERIFY(form);
    // The search state is shared by the pages of the app, so a new form has to ignore the place
    // found earlier.
    QVERIFY(!host.find<QWidget>(QStringLiteral("resultRow")));
    QVERIFY(host.find<QWidget>(QStringLiteral("addressForm"))->isVisible());

    auto* search = host.find<QLineEdit>(QStringLiteral("addressSearchField"));
    typeInto(search, QStringLiteral("ab"));
    // Longer than the pause before a search, so the missing request is due to the two letters and
    // not to the wait.
    QTest::qWait(900);
    QCOMPARE(backend_->requests("/maps/").size(), 0);
    QVERIFY(host.find<QWidget>(QStringLiteral("addressForm"))->isVisible());
    typeInto(search, QStringLiteral("c"));
    // Shorter than the pause: "abc" is long enough to search for, but the "d" arrives in time and
    // starts the pause again.
    QTest::qWait(300);
    typeInto(search, QStringLiteral("d"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }));
    QCOMPARE(backend_->requests("/maps/api/place/autocomplete").size(), 1);
    QVERIFY(backend_->requests("/maps/api/place/autocomplete")[0].path.contains("input=abcd&"));
    // The places take the room of the form until one is chosen or the search is emptied.
    QVERIFY(!host.find<QWidget>(QStringLiteral("addressForm"))->isVisible());

    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton, {}, QPoint(60, 10));
    // Choosing a place asks for its details and then geocodes its point. The form is alone again
    // when both have answered and the fields are filled.
    QVERIFY(waitUntil([&] { return form->isFormAlone(); }));
    QVERIFY(backend_->requests("/maps/api/place/details")[0].path.endsWith("&place_id=p1"));
    // The point from the details, in its shortest decimal form, is what gets geocoded.
    QVERIFY(backend_->requests("/maps/api/geocode")[0].path.endsWith("&address=19.0306%2C-98.233"));
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("street"))->text(), QStringLiteral("Blvd. del Niño Poblano 2510 Reserva Territorial"));
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("city"))->text(), QStringLiteral("Puebla"));

    // The phone is checked as it is typed.
    auto* phone = host.find<QLineEdit>(QStringLiteral("contactPhone"));
    // Typing one digit and taking it away leaves the field as empty as before, but now edited,
    // which is when its message appears.
    typeInto(phone, QStringLiteral("2"));
    QTest::keyClick(phone, Qt::Key_Backspace);
    QCOMPARE(phone->parentWidget()->parentWidget()->findChild<QLabel*>(QStringLiteral("fieldError"))->text(),
             QStringLiteral("Campo requerido"));
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    QTest::qWait(100);
    // The contact's name and the phone are still empty, and the 100 ms before this would have let
    // a request through.
    QCOMPARE(backend_->requests("/address/createAddress").size(), 0);  // the empty fields hold it back

    host.find<QLineEdit>(QStringLiteral("contactName"))->setText(QStringLiteral("Rosa Méndez"));
    typeInto(phone, QStringLiteral("2221234567"));
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    // After a save the book is replaced by a new page. The old pointer is only compared here and
    // must not be used, since its page may be gone.
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"} && topAs<AddressPage>(host) != book; }));
    const json sent = bodyOf(backend_->requests("/address/createAddress")[0]);
    // Street, city, country and zip come from the geocoder, the point from the place details. The
    // state is empty for lack of a component, and "Na" is sent for the apartment, which the form
    // does not ask for.
    QCOMPARE_JSON(sent, json::parse("{\"apartment\":\"Na\",\"city\":\"Puebla\",\"country\":\"México\",\"defaultAddress\":1,"
                               "\"instructions\":\"Rosa Méndez\",\"lat\":19.0306,\"long\":-98.233,\"state\":\"\","
                               "\"street\":\"Blvd. del Niño Poblano 2510 Reserva Territorial\",\"user_id\":301,"
                               "\"zip\":\"72830\",\"contact_phone\":\"2221-234567\"}"));
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 44);
  }

  // This answer has a neighbourhood and neither a sublocality nor a postal code, so the
  // neighbourhood ends the street and the code stays empty.
  void neighbourhoodStandsInForTheSublocality() {
    backend_->geocode =
        "{\"results\":[{\"formatted_address\":\"x, y\",\"address_components\":["
        "{\"long_name\":\"8\",\"types\":[\"street_number\"]},{\"long_name\":\"Calle Mangos\",\"types\":[\"route\"]},"
        "{\"long_name\":\"Los Laureles\",\"types\":[\"neighborhood\",\"political\"]},"
        "{\"long_name\":\"Puebla\",\"types\":[\"locality\"]}]}]}";
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    topAs<AddressPage>(host)->openAddAddress();
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    // Calls the choice directly, without typing a search, and returns when the details and the
    // geocoder have answered.
    await(form->pick(LocationResultsModel::fromDescription(QStringLiteral("Mangos, Puebla"), QStringLiteral("p"))));
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("street"))->text(), QStringLiteral("Calle Mangos 8 Los Laureles"));
    QCOMPARE(form->postalCode(), QString());
  }

  void saveRefusesAPointNotPicked_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<QString>("outcome");  // "field": said under the search; "alert"; "saved"
    QTest::newRow("not picked") << 0.0 << 0.0 << "field";
    QTest::newRow("south and west") << -12.0 << -77.0 << "alert";
    // A latitude of 0 alone does not mean "not picked": with a longitude of 5 it is a point like
    // any other.
    QTest::newRow("equator, east") << 0.0 << 5.0 << "saved";
    QTest::newRow("mexico") << 19.03 << -98.23 << "saved";
  }
  void saveRefusesAPointNotPicked() {
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(QString, outcome);
    // Puts the row's point into the details answer. shortestDecimal writes a whole number with its
    // point, "5.0" and not "5".
    backend_->details = QStringLiteral("{\"result\":{\"geometry\":{\"location\":{\"lat\":%1,\"lng\":%2}}}}")
                            .arg(GeolocationService::shortestDecimal(lat), GeolocationService::shortestDecimal(lng))
                            .toUtf8();
    backend_->backend = [](const RecordedRequest& r) {
      if (r.path == "/address/createAddress") return ScriptedReply::json(200, "{\"data\":" + address(44, QStringLiteral("Ana"), 1) + "}");
      return ScriptedReply::json(200, "{\"data\":[]}");
    };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    topAs<AddressPage>(host)->openAddAddress();
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    // The 0, 0 row skips the choice, so the form keeps the point it opened with.
    if (lat != 0 || lng != 0)
      await(form->pick(LocationResultsModel::fromDescription(QStringLiteral("Lugar, x"), QStringLiteral("p"))));
    // Every field filled by hand.
    host.find<QLineEdit>(QStringLiteral("street"))->setText(QStringLiteral("Calle 1"));
    // Filled after the choice, because choosing a place writes the street and the city itself.
    // With every field filled, the point alone decides the outcome.
    host.find<QLineEdit>(QStringLiteral("city"))->setText(QStringLiteral("Puebla"));
    host.find<QLineEdit>(QStringLiteral("contactName"))->setText(QStringLiteral("Ana"));
    host.find<QLineEdit>(QStringLiteral("contactPhone"))->setText(QStringLiteral("2221-234567"));
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    if (outcome == QLatin1String("field")) {
      // The place is a field still to fill, not a failure: no alert, nothing sent.
      QCOMPARE(errorUnder(host.find<QLineEdit>(QStringLiteral("addressSearchField"))),
               QStringLiteral("Campo requerido: busca tu ubicación y elige un resultado"));
      // Leaves time for an alert or a request that should not come.
      QTest::qWait(100);
      QCOMPARE(host.names().last(), QStringLiteral("addAddress"));
      QCOMPARE(backend_->requests("/address/createAddress").size(), 0);
    } else if (outcome == QLatin1String("alert")) {
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
      QCOMPARE(alertText(host),
               QStringLiteral("Ups, algo pasó aquí y no se guardó la dirección. Por favor, intenta de nuevo."));
      QCOMPARE(backend_->requests("/address/createAddress").size(), 0);
    } else {
      // The sheet and the loading dialog are both gone, and the book is on top again.
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"}; }));
      QCOMPARE(backend_->requests("/address/createAddress").size(), 1);
      QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 44);
    }
  }

  // A save the backend refused, or that got no answer, says so; the sheet stays with what was
  // typed, and the next "Guardar" sends it again.
  void aFailedSaveKeepsTheSheet_data() {
    QTest::addColumn<int>("status");  // 0: no answer at all
    QTest::addColumn<QString>("alert");
    QTest::newRow("server error") << 500 << QStringLiteral("No se pudo guardar la dirección. Error de servidor");
    QTest::newRow("refused") << 400 << QStringLiteral("No se pudo guardar la dirección. No se encontraron datos");
    QTest::newRow("no answer") << 0
                               << QStringLiteral("No se pudo guardar la dirección. Revisa tu conexión a internet e "
                                                 "intenta de nuevo.");
  }
  void aFailedSaveKeepsTheSheet() {
    QFETCH(int, status);
    QFETCH(QString, alert);
    // Captured by reference, so the same form can be saved first against a failing and then
    // against a working backend.
    bool broken = true;
    backend_->backend = [&](const RecordedRequest& r) {
      if (r.path != "/address/createAddress") return ScriptedReply::json(200, "{\"data\":[]}");
      if (!broken) return ScriptedReply::json(200, "{\"data\":" + address(45, QStringLiteral("Ana"), 1) + "}");
      if (status == 0) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
      return ScriptedReply::json(status, "{}");
    };
    // A default from before, to see that a save that failed does not replace it.
    QCoro::waitFor(prefs().setDefaultAddress(7));
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    book->openAddAddress();
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    await(form->pick(LocationResultsModel::fromDescription(QStringLiteral("Lugar, x"), QStringLiteral("p"))));
    QVERIFY(form->isFormAlone());
    host.find<QLineEdit>(QStringLiteral("contactName"))->setText(QStringLiteral("Ana"));
    host.find<QLineEdit>(QStringLiteral("contactPhone"))->setText(QStringLiteral("2221-234567"));
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }, 8000));
    QCOMPARE(alertText(host), alert);
    // The sheet is still under the alert and no loading dialog is left between them.
    QCOMPARE(host.names(), (QStringList{"address", "addAddress", "alert"}));
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 7);
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("addAddress"); }));
    // The street filled in from the chosen place and the two typed fields all survive the failure.
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("street"))->text(), QStringLiteral("Blvd. del Niño Poblano 2510 Reserva Territorial"));
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("contactName"))->text(), QStringLiteral("Ana"));
    QCOMPARE(host.find<QLineEdit>(QStringLiteral("contactPhone"))->text(), QStringLiteral("2221-234567"));

    broken = false;
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    // Saved at the second try, with nothing typed or chosen again: the point picked before the
    // failure was kept as well.
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"} && topAs<AddressPage>(host) != book; }, 5000));
    QCOMPARE(prefs().getRawInt(QStringLiteral("defaultAddress")).value_or(-1), 45);
    QCOMPARE(bodyOf(backend_->requests("/address/createAddress").last())["instructions"].get<std::string>(), "Ana");
  }

  // "Campo requerido" goes from a field once it is filled; the phone's comes back when emptied.
  void aFieldsMessageGoesOnceFilled() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    topAs<AddressPage>(host)->openAddAddress();
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    // Fills the street and the city, so that name and phone are the fields left empty.
    await(form->pick(LocationResultsModel::fromDescription(QStringLiteral("Lugar, x"), QStringLiteral("p"))));
    auto* street = host.find<QLineEdit>(QStringLiteral("street"));
    auto* name = host.find<QLineEdit>(QStringLiteral("contactName"));
    auto* phone = host.find<QLineEdit>(QStringLiteral("contactPhone"));
    // Emptied again, which makes three empty fields next to a filled one. The city shows that only
    // the empty ones get the message.
    street->clear();
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    const QString required = QStringLiteral("Campo requerido");
    QCOMPARE(errorUnder(street), required);
    QCOMPARE(errorUnder(name), required);
    QCOMPARE(errorUnder(phone), required);
    QCOMPARE(errorUnder(host.find<QLineEdit>(QStringLiteral("city"))), QString());
    typeInto(street, QStringLiteral("Calle 5"));
    // The message goes while typing, without pressing "Guardar" again.
    QCOMPARE(errorUnder(street), QString());
    QCOMPARE(errorUnder(name), required);  // the others until they are filled
    typeInto(name, QStringLiteral("Luis"));
    typeInto(phone, QStringLiteral("2221234567"));
    QCOMPARE(errorUnder(name), QString());
    QCOMPARE(errorUnder(phone), QString());
    // Empties the field with keys, as a user would, so the check that runs on typing sees it.
    QTest::keyClick(phone, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(phone, Qt::Key_Backspace);
    QCOMPARE(errorUnder(phone), required);
    QCOMPARE(backend_->requests("/address/createAddress").size(), 0);
  }

  // A search of the form that finds nothing, or fails, says so; the form stays below it.
  void anEmptyPlaceSearchSaysSo() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    // An earlier search elsewhere that found nothing says nothing in a new form.
    backend_->predictions = "{\"predictions\":[]}";
    // Leaves a "nothing found" in the search state the pages share, before the form exists.
    await(AppScope::of(book)->locationBloc().findLocations(QStringLiteral("zzz")));
    book->openAddAddress();
    auto* search = host.find<QLineEdit>(QStringLiteral("addressSearchField"));
    // Looked up at each call, because the label may be created, hidden or given another text
    // between two checks. Missing and hidden both count as no notice.
    const auto notice = [&]() -> QString {
      auto* l = host.find<QLabel>(QStringLiteral("noResults"));
      return l && l->isVisible() ? l->text() : QString();
    };
    QCOMPARE(notice(), QString());
    typeInto(search, QStringLiteral("zzzz"));
    QVERIFY(waitUntil([&] { return !notice().isEmpty(); }));
    QCOMPARE(notice(), QStringLiteral("No encontramos resultados en tu busqueda."));
    QVERIFY(host.find<QWidget>(QStringLiteral("addressForm"))->isVisible());

    backend_->predictions = "not json";
    typeInto(search, QStringLiteral("x"));
    // A failed search uses the same label with another text, so the text is compared and not just
    // whether it shows.
    QVERIFY(waitUntil([&] {
      return notice() == QStringLiteral("No se pudo hacer la búsqueda. Revisa tu conexión a internet e intenta de nuevo.");
    }));
    QVERIFY(host.find<QWidget>(QStringLiteral("addressForm"))->isVisible());

    // Places found: the notice goes.
    backend_->predictions = "{\"predictions\":[{\"place_id\":\"p2\",\"description\":\"Centro, Puebla\"}]}";
    typeInto(search, QStringLiteral("y"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }));
    QCOMPARE(notice(), QString());
    // Fewer than three letters search nothing, so nothing is said.
    search->setText(QStringLiteral("ab"));
    // The rows of the previous search go as soon as the text is too short.
    QVERIFY(waitUntil([&] { return !host.find<QWidget>(QStringLiteral("resultRow")); }));
    // Longer than it takes to redraw, so that a wrong "no results" would be seen.
    QTest::qWait(100);
    QCOMPARE(notice(), QString());
  }

  // Tab goes round the form's fields in reading order and stays in the sheet, Escape presses
  // "Cancelar", Enter in a field presses "Guardar".
  void addAddressKeys() {
    PageHost host;
    host.scope.activateWindow();
    // Keyboard focus belongs to the active window. Without this, Tab and Escape could go nowhere
    // and the checks would fail for another reason.
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    host.nav->pushNamed(QStringLiteral("address"));
    topAs<AddressPage>(host)->openAddAddress();
    auto* form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    // An empty text means that the order is as listed; otherwise it describes the first thing
    // wrong.
    const QString problem =
        tabOrderProblem(form, host.find<QLineEdit>(QStringLiteral("addressSearchField")),
                        {QStringLiteral("addressSearchField"), QStringLiteral("street"), QStringLiteral("city"),
                         QStringLiteral("contactName"), QStringLiteral("contactPhone"), QStringLiteral("cancelar"),
                         QStringLiteral("guardar")});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Turns null when the form is deleted, so the wait below shows that the sheet was destroyed
    // and not merely hidden.
    QPointer<AddAddressWidget> closed(form);
    // Sent to the widget that has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"} && !closed; }));

    topAs<AddressPage>(host)->openAddAddress();
    form = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    await(form->pick(LocationResultsModel::fromDescription(QStringLiteral("Lugar, x"), QStringLiteral("p"))));
    host.find<QLineEdit>(QStringLiteral("contactName"))->setText(QStringLiteral("Ana"));
    auto* phone = host.find<QLineEdit>(QStringLiteral("contactPhone"));
    phone->setText(QStringLiteral("2221-234567"));
    phone->setFocus();
    // Counts the presses of the button itself, so the test does not depend on whether the save
    // then succeeds.
    QSignalSpy saved(host.find<QPushButton>(QStringLiteral("guardar")), &QPushButton::clicked);
    QTest::keyClick(phone, Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
  }

  void cancelSendsNothing() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = topAs<AddressPage>(host);
    book->openAddAddress();
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("cancelar")), Qt::LeftButton);
    QCOMPARE(host.names(), QStringList{"address"});
    // Still the very same page: after a save the book is replaced by a new one, after cancelling
    // it is not.
    QCOMPARE(topAs<AddressPage>(host), book);
    QCOMPARE(backend_->requests("/address/createAddress").size(), 0);
  }

  // --- long lists -----------------------------------------------------------------------------

  // A book loaded page by page to its last address builds only the rows on screen; its last
  // and its first row can be swiped (asking before deleting) and made the default.
  void longBookBuildsOnlyTheRowsOnScreen() {
    const int n = 1000;
    auto repo = bookOf(n);
    PageHost host;
    auto* book = new AddressPage(prefs(), std::make_shared<AddressProvider>(repo));
    host.nav->push(book, QStringLiteral("address"));
    QVERIFY(waitUntil([&] { return book->addresses().size() == 10 && !book->isLoading(); }));
    QVERIFY(loadUntil(
        book->list(), [&] { return int(book->addresses().size()); }, [&] { return book->isLoading(); }, n));
    // A page for every ten addresses: 1000 / 10 = 100 reads, the last one with skip 990.
    QCOMPARE(repo->skips.size(), n / 10);
    QCOMPARE(repo->skips.last(), n - 10);
    LazyColumn* rows = book->list()->scrollArea();
    // The list counts all its rows, while the check below shows that few of them exist as widgets.
    QCOMPARE(rows->count(), n);
    // Deletes the rows that were taken away while scrolling now; otherwise they would still be
    // found and counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(book->findChildren<SwipeRow*>().size() < 30, qPrintable(QString::number(book->findChildren<SwipeRow*>().size())));

    // Scrolls to the row, builds it if needed and returns its widget. The cast gives null if it is
    // something other than a swipe row.
    auto* last = qobject_cast<SwipeRow*>(rows->ensureRowVisible(n - 1));
    QVERIFY(last);
    QCOMPARE(last->objectName(), QStringLiteral("address-%1").arg(n));
    // The row must be wholly inside the visible area and not just touch its edge.
    QVERIFY(rows->viewport()->rect().contains(last->geometry()));
    last->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("cancelar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"}; }));
    // The row is still usable after the cancelled question, and its button reaches the address
    // with the last id.
    QTest::mouseClick(last->findChild<QPushButton*>(QStringLiteral("defaultChip")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return repo->defaults == QList<qint64>{n}; }));
    // The change reads the book again from its first page.
    QVERIFY(waitUntil([&] { return repo->skips.last() == 0 && book->addresses().size() == 10 && !book->isLoading(); }));
    // The question about the last row was cancelled, so nothing may have been deleted until the
    // first row is confirmed below.
    QVERIFY(repo->deleted.isEmpty());

    auto* first = qobject_cast<SwipeRow*>(rows->ensureRowVisible(0));
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("address-1"));
    first->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
    QTest::mouseClick(onTop<QPushButton>(host, QStringLiteral("eliminar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return repo->deleted == QList<qint64>{1}; }));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"address"}; }));
  }

  // Pulled down from its top, by a drag that starts on a row or by the wheel, the book is
  // read again from its first page.
  void bookPulledDownReadsAgain() {
    auto repo = bookOf(5);
    PageHost host;
    auto* book = new AddressPage(prefs(), std::make_shared<AddressProvider>(repo));
    host.nav->push(book, QStringLiteral("address"));
    QVERIFY(waitUntil([&] { return book->addresses().size() == 5 && !book->isLoading(); }));
    QWidget* card = book->list()->rowWidget(0)->findChild<QWidget*>(QStringLiteral("addressCard"));
    const QPoint from(60, 20);
    // Builds the mouse events by hand because QTest::mouseMove() has no parameter for a button
    // held down, and a drag needs one.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent e(type, at, card->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(card, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // 20 pixels beyond the threshold, so that the pull counts when the button is let go.
    send(QEvent::MouseMove, from + QPoint(0, PagedList::kPullThreshold + 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, PagedList::kPullThreshold + 20), Qt::NoButton);
    // The list of offsets asked for: one 0 from opening the page and one from the pull. No later
    // page was asked for.
    QVERIFY(waitUntil([&] { return repo->skips == (QList<qint64>{0, 0}) && !book->isLoading(); }));

    QWidget* viewport = book->list()->scrollArea()->viewport();
    // Two notches upwards while the list is already at its top. 120 is the standard angle of one
    // wheel notch.
    for (int notch = 0; notch < 2; ++notch) {
      QWheelEvent wheel(QPointF(60, 20), viewport->mapToGlobal(QPointF(60, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(viewport, &wheel);
    }
    QVERIFY(waitUntil([&] { return repo->skips == (QList<qint64>{0, 0, 0}) && !book->isLoading(); }));
  }

  // The picker of a courier request, loaded to its last address: "USAR" of the last and of
  // the first card answers that address.
  void longPickerBuildsOnlyTheRowsOnScreen() {
    const int n = 1000;
    auto repo = bookOf(n);
    // The last card first, then the first one, each in a new host and with a new picker over the
    // same book.
    for (int index : {n - 1, 0}) {
      PageHost host;
      host.nav->push(new QWidget, QStringLiteral("base"));
      auto* picker = new MandadoAddressPage(prefs(), std::make_shared<AddressProvider>(repo));
      RouteResult result = host.nav->push(picker, QStringLiteral("mandado_address"));
      QVERIFY(waitUntil([&] { return picker->addresses().size() == 10 && !picker->isLoading(); }));
      // Asks for as many rows as the index needs. For index 0 the first page is enough, and
      // loadUntil() returns without scrolling.
      QVERIFY(loadUntil(
          picker->list(), [&] { return int(picker->addresses().size()); }, [&] { return picker->isLoading(); }, index + 1));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      const int built = int(picker->findChildren<QPushButton*>(QStringLiteral("usar")).size());
      QVERIFY2(built < 30, qPrintable(QString::number(built)));
      QWidget* row = picker->list()->scrollArea()->ensureRowVisible(index);
      QVERIFY(row);
      QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("usar")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return result.isDone(); }));
      // The address ids start at 1 and the rows at 0.
      QCOMPARE(result.value().value<AddressModel>().id, index + 1);
    }
  }

  // Ten thousand places found: the courier request's sheet and the add-address form build
  // only the rows on screen, and their first and last place can be chosen.
  void longPlaceResultsBuildOnlyTheRowsOnScreen_data() {
    QTest::addColumn<bool>("form");
    QTest::newRow("courier request") << false;
    QTest::newRow("add-address form") << true;
  }
  void longPlaceResultsBuildOnlyTheRowsOnScreen() {
    QFETCH(bool, form);
    // Far more places than the canned service gives, so they are put straight into the search
    // state further down.
    const int n = 10000;
    const QList<LocationResultsModel> found = places(n);
    for (int index : {n - 1, 0}) {
      PageHost host;
      // Only one of the two is set in each case, by the "form" column: the sheet for the form, the
      // page for the courier request.
      MandadoPage* page = nullptr;
      AddAddressWidget* sheet = nullptr;
      QLineEdit* field = nullptr;
      if (form) {
        host.nav->pushNamed(QStringLiteral("address"));
        topAs<AddressPage>(host)->openAddAddress();
        sheet = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
        field = host.find<QLineEdit>(QStringLiteral("addressSearchField"));
      } else {
        host.nav->pushNamed(QStringLiteral("mandados"));
        page = topAs<MandadoPage>(host);
        page->openSearchSheet(false);
        field = host.find<QLineEdit>(QStringLiteral("searchField"));
      }
      // A search answered by the maps service, then ten thousand places in its stead.
      typeInto(field, QStringLiteral("lugar"));
      // Waiting for both canned rows means that the typed search is finished. An answer arriving
      // later would overwrite the places put in below.
      QVERIFY(waitUntil([&] { return shownCount(host, QStringLiteral("resultRow")) == 2; }, 5000));
      LocationBloc& bloc = host.scope.locationBloc();
      bloc.setResults(found);
      // setResults() is followed by an explicit notification, which is what makes the sheets
      // rebuild their lists.
      bloc.notifyListeners();
      LazyColumn* list = form ? sheet->findList() : page->searchList();
      // More than n, because the list also holds rows above the places, such as the search field.
      QVERIFY(waitUntil([&] { return list->count() > n; }));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      // Counts hidden rows too, so rows that were built and merely hidden would not slip through.
      const int built = int(host.nav->findChildren<QWidget*>(QStringLiteral("resultRow")).size());
      QVERIFY2(built < 30, qPrintable(QString::number(built)));

      // count - n is the number of rows above the places. With 3 of them, place 0 is row 3 and
      // place 9999 is row 10002.
      QWidget* row = list->ensureRowVisible(list->count() - n + index);
      QVERIFY(row);
      QVERIFY(list->viewport()->rect().contains(row->geometry()));
      auto* place = row->findChild<QWidget*>(QStringLiteral("resultRow"));
      QCOMPARE(place->findChild<QLabel*>(QStringLiteral("rowTitle"))->text(), QStringLiteral("Lugar %1").arg(index));
      QCOMPARE(field->text(), QStringLiteral("lugar"));  // the field at the head kept its text
      QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(60, 10));
      if (form) {
        QVERIFY(waitUntil([&] { return sheet->isFormAlone(); }));
      } else {
        QVERIFY(waitUntil([&] { return !page->searchSheet(); }));
        // Main and secondary text joined by a comma, as for a place found by the service.
        QCOMPARE(page->destinationName(), QStringLiteral("Lugar %1, Puebla, Pue.").arg(index));
      }
      // The id of the clicked place is looked up, which ties the row on screen to the right entry
      // of the list.
      QVERIFY(backend_->requests("/maps/api/place/details").last().path.endsWith(
          QStringLiteral("&place_id=p-%1").arg(index).toUtf8()));
    }
  }

  // --- the restaurant location --------------------------------------------------------------

  void locationPickerFirstMarker_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("markerLat");
    QTest::addColumn<bool>("asksDevice");
    QTest::newRow("a stored point") << QByteArray("{\"data\":{\"restaurant_id\":57,\"lat\":19.5,\"long\":-98.5}}") << 19.5
                                    << false;
    // A stored 0.0, 0.0 counts as no point at all, so the page turns to the device.
    QTest::newRow("none stored: the device's") << QByteArray("{\"data\":{\"restaurant_id\":57,\"lat\":0.0,\"long\":0.0}}")
                                               << 19.0433 << true;
  }
  void locationPickerFirstMarker() {
    QFETCH(QByteArray, stored);
    QFETCH(double, markerLat);
    QFETCH(bool, asksDevice);
    // Set in both rows, so in the first one the page could ask the device, and the check below
    // shows that it did not.
    devicePosition(19.0433, -98.1981);
    backend_->backend = [stored](const RecordedRequest&) { return ScriptedReply::json(200, stored); };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("restaurantpicklocationwindows"));
    auto* page = topAs<RestaurantPickLocationWindowsPage>(host);
    // The marker appears only after the stored point was read and, where needed, the device has
    // answered.
    QVERIFY(waitUntil([&] { return page->selectedPoint().has_value(); }, 5000));
    QCOMPARE(page->selectedPoint()->lat, markerLat);
    QCOMPARE(page->map()->center().lat, markerLat);
    QCOMPARE(page->map()->zoom(), 18.0);
    QCOMPARE(page->map()->markers().size(), 1);
    QCOMPARE(page->map()->minZoom(), 3.0);
    QCOMPARE(page->map()->maxZoom(), 20.0);
    // Looks for the plugin call itself, since the marker alone would not show a question asked for
    // nothing.
    QCOMPARE(platform_->geolocation.methods().contains(QStringLiteral("getCurrentPosition")), asksDevice);
    // The way back to the stored point shows when the marker is elsewhere (the device's).
    QCOMPARE(page->resetButton()->isVisible(), asksDevice);
    QCOMPARE_JSON(bodyOf(backend_->requests("/restaurantlocation/getRestaurantLocation")[0]), json::parse("{\"restaurant_id\":57}"));
  }

  void locationPickerButtons() {
    backend_->backend = [](const RecordedRequest&) {
      return ScriptedReply::json(200, "{\"data\":{\"restaurant_id\":57,\"lat\":19.5,\"long\":-98.5}}");
    };
    devicePosition(19.25, -98.75);
    PageHost host;
    host.nav->pushNamed(QStringLiteral("restaurantpicklocationwindows"));
    auto* page = topAs<RestaurantPickLocationWindowsPage>(host);
    QVERIFY(waitUntil([&] { return page->selectedPoint().has_value(); }, 5000));
    RasterMapView* map = page->map();

    // Held elsewhere: the marker moves there and the way back shows.
    const QPoint at = map->rect().center() + QPoint(60, 30);
    // Worked out before pressing, while the camera is known to stand still.
    const LatLng pressed = map->toLatLng(at);
    QTest::mousePress(map, Qt::LeftButton, {}, at);
    // Keeps the button down past the long-press time, with 100 ms to spare. A shorter press would
    // not move the marker.
    QTest::qWait(RasterMapView::kLongPressMs + 100);
    QTest::mouseRelease(map, Qt::LeftButton, {}, at);
    // A small tolerance, because the point has gone from pixels to coordinates by calculation.
    QVERIFY(std::abs(page->selectedPoint()->lat - pressed.lat) < 1e-9);
    QVERIFY(page->resetButton()->isVisible());

    // "store_location" centres on the chosen point, not the stored one.
    map->move({10, 10}, 12);
    // The camera was sent far away and zoomed out just before, so the return to the chosen point
    // can be seen.
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("store_location")), Qt::LeftButton);
    QVERIFY(std::abs(map->center().lat - pressed.lat) < 1e-9);
    QCOMPARE(map->zoom(), 18.0);

    // "reset_location" brings camera and marker back; the button goes.
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    // The stored values come back exactly, since they are copied and not worked out from pixels.
    QCOMPARE(page->selectedPoint()->lat, 19.5);
    QCOMPARE(map->center().lat, 19.5);
    QVERIFY(!page->resetButton()->isVisible());
    page->addMarker(19.5, -98.5);  // the stored point itself keeps it hidden
    QVERIFY(!page->resetButton()->isVisible());

    // "current_location": the device's position.
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("current_location")), Qt::LeftButton);
    // The device answers asynchronously, so the marker is waited for; the camera follows it.
    QVERIFY(waitUntil([&] { return page->selectedPoint()->lat == 19.25; }));
    QCOMPARE(map->center().lat, 19.25);
    QCOMPARE(map->zoom(), 18.0);
  }

  void locationSaved_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("saved");
    QTest::newRow("accepted") << 200 << true;
    QTest::newRow("refused: stays, nothing stored") << 500 << false;
  }
  void locationSaved() {
    QFETCH(int, status);
    QFETCH(bool, saved);
    // The same path is answered well or badly by the row's status, while reading the stored point
    // works in both.
    backend_->backend = [status](const RecordedRequest& r) {
      if (r.path == "/restaurantlocation/setRestaurantLocation")
        return ScriptedReply::json(status, "{\"data\":{\"restaurant_id\":57,\"lat\":19.25,\"long\":-98.125}}");
      return ScriptedReply::json(200, "{\"data\":{\"restaurant_id\":57,\"lat\":19.5,\"long\":-98.5}}");
    };
    PageHost host;
    host.nav->push(new QWidget, QStringLiteral("base"));
    host.nav->pushNamed(QStringLiteral("restaurantpicklocationwindows"));
    auto* page = topAs<RestaurantPickLocationWindowsPage>(host);
    QVERIFY(waitUntil([&] { return page->selectedPoint().has_value(); }, 5000));
    // Puts the marker there directly, in place of a long press, so the coordinates sent are exact.
    page->addMarker(19.25, -98.125);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("seleccionarUbicacion")), Qt::LeftButton);
    // Shows at once after the click, before the backend can have answered.
    QCOMPARE(host.names().last(), QStringLiteral("loading_dialog"));
    if (saved) {
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"base"}; }));
      // The new point is written to the preferences as text, in its shortest form.
      QCOMPARE(prefs().getLatitud(), QStringLiteral("19.25"));
      QCOMPARE(prefs().getLongitud(), QStringLiteral("-98.125"));
    } else {
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("alert"); }));
      QCOMPARE(host.names(), (QStringList{"base", "restaurantpicklocationwindows", "alert"}));
      QCOMPARE(alertText(host), QStringLiteral("Error de servidor"));
      // Still the value from init(), and not the 19.5 that was read from the backend.
      QCOMPARE(prefs().getLatitud(), QStringLiteral("19.0433"));
    }
    // The city comes from the preferences. The remaining address fields are sent with fixed
    // fillers, and the body is the same whether the save succeeds or not.
    QCOMPARE_JSON(bodyOf(backend_->requests("/restaurantlocation/setRestaurantLocation")[0]),
             json::parse("{\"restaurant_id\":57,\"lat\":19.25,\"long\":-98.125,\"city\":\"Puebla\",\"state\":\".\","
                         "\"country\":\".\",\"street\":\".\",\"zip\":0}"));
  }

  void locationReadFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    // The 19 has no decimal point and is therefore an integer in JSON. The answer is refused as
    // unreadable although its status is 200.
    QTest::newRow("whole-number latitude") << 200 << QByteArray("{\"data\":{\"lat\":19,\"long\":-98.5}}")
                                           << "Error al consultar los ubicación del comercio";
    QTest::newRow("not found") << 400 << QByteArray("{}") << "No se encontraron datos";
  }
  void locationReadFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    backend_->backend = [status, body](const RecordedRequest&) { return ScriptedReply::json(status, body); };
    PageHost host;
    host.nav->pushNamed(QStringLiteral("restaurantpicklocation"));  // the desktop gets the tile map here too
    auto* page = qobject_cast<RestaurantPickLocationWindowsPage*>(host.top());
    QVERIFY(page);
    // Waits for the read to end in either way; a wait for a marker would never finish here.
    QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
    QCOMPARE(page->readView()->message(), shown);
    // Without a point there is nothing to centre on, so the message stands alone and no map is
    // built.
    QVERIFY(!page->map());
  }

 private:
  // Makes the fake device answer with this point. The permission answer belongs to it, because a
  // failed permission step would give the zero position without asking for the point. To be called
  // before the page opens.
  void devicePosition(double lat, double lng) {
    platform_->permissions.setAnswer(
        [](const engine::MethodCall&, engine::MethodResult& r) { r.success(QStringLiteral("granted")); });
    // Every method gets the same answer, so the current and the last known position are equal.
    platform_->geolocation.setAnswer([lat, lng](const engine::MethodCall&, engine::MethodResult& r) {
      QVariantMap m;
      m.insert(QStringLiteral("latitude"), lat);
      m.insert(QStringLiteral("longitude"), lng);
      r.success(m);
    });
  }

  // Optionals, so that each test starts with new objects, and cleanup() can destroy them in its
  // own order and not at the end of the whole run.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  std::optional<Backend> backend_;
};

QTEST_MAIN(AddressPagesTest)
#include "address_pages_test.moc"
