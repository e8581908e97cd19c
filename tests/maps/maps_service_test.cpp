// The maps web-service client, the link resolver, the device position and the place-search
// state, against an in-process HTTP server and fake plugins.
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/services/geolocation_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "engine/channel.h"
#include "fake_http_server.h"
#include "pages/fakes/maps_fixture.h"
#include "presentation/bloc/location_bloc.h"

#include <QTimer>
#include <QVariantMap>

using namespace testing_support;

namespace {

// Percent-encodes the UTF-8 bytes of the text and leaves letters, digits and "-._~" alone: a space
// becomes %20 (not +), a comma %2C. The expected paths use it for the key.
QByteArray enc(const QString& s) { return QUrl::toPercentEncoding(s); }

// Its address has four comma pieces, which shows how a result is cut: "Calle 5 de Mayo 12" is the
// main text, "Centro, 72000 Puebla." the secondary one, and "Pue." is dropped. The id "ChIJgeo"
// tells a result of the geocoder from one that keeps the id of its link.
const QByteArray kGeocodeReply =
    "{\"results\":[{\"formatted_address\":\"Calle 5 de Mayo 12, Centro, 72000 Puebla, Pue.\",\"place_id\":\"ChIJgeo\","
    "\"address_components\":[]}],\"status\":\"OK\"}";

// The qint64 fixes the type the QVariant holds: the bare literal is a long on some platforms and a
// long long on others.
QVariantMap position(double lat, double lng) {
  QVariantMap m;
  m.insert(QStringLiteral("latitude"), lat);
  m.insert(QStringLiteral("longitude"), lng);
  m.insert(QStringLiteral("timestamp"), qint64(1700000000000));
  return m;
}

}  // namespace

// init() gives each test new preferences and a new server, cleanup() takes them away. The settings
// live in the AppConfig singleton, so they have to be pointed at the new server every time.
class MapsServiceTest : public QObject {
  Q_OBJECT

 private slots:
  // Rules out a proxy between the tests and their loopback servers, whatever the machine is set to
  // use.
  void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

  // The order counts: the temporary preferences must exist before anything is written to them, and
  // the server before its address is given to the settings.
  void init() {
    temp_.emplace();
    server_.emplace();
    pointMapsAt(server_->baseUrl());
    // Stored as texts. The autocomplete request is expected to send them as its centre,
    // location=19.0433%2C-98.1981.
    QCoro::waitFor(prefs().setLatitud(QStringLiteral("19.0433")));
    QCoro::waitFor(prefs().setLongitud(QStringLiteral("-98.1981")));
  }
  // The reverse of init(): the server goes first, while the temporary preferences are still there.
  void cleanup() {
    server_.reset();
    temp_.reset();
  }

  // Every request: a GET without a body or headers of ours, its parameters in order, each
  // value encoded as a query component, the key last or first as the service wants it.
  void requestsInOrderAndEncoded() {
    server_->setHandler([](const RecordedRequest& r) {
      if (r.path.startsWith("/maps/api/place/autocomplete"))
        return ScriptedReply::json(200, "{\"predictions\":[]}");
      if (r.path.startsWith("/maps/api/place/details"))
        return ScriptedReply::json(200, "{\"result\":{\"geometry\":{\"location\":{\"lat\":19.5,\"lng\":-98.25}}}}");
      return ScriptedReply::json(200, kGeocodeReply);
    });
    // Characters that would break a query left unencoded: "&" would end the value, "#" the whole
    // query, and "+" could be read as a space. The "ñ" takes two UTF-8 bytes, %C3%B1.
    const QString typed = QStringLiteral("Calle 5 & 7 #2+3, Peña");
    QVERIFY(await(GeolocationService::getLocations(typed)).isEmpty());
    await(GeolocationService::geocodeAddress(QStringLiteral("19.4326,-99.1332")));
    const auto location = await(GeolocationService::getAddressDetails(QStringLiteral("ChIJ/x+y")));
    QVERIFY(location);
    QCOMPARE(location->lat, 19.5);
    QCOMPARE(location->lng, -98.25);

    const QByteArray key = enc(kTestMapsKey);
    // Each call above was awaited before the next one began, so the requests were recorded in the
    // order of the calls. The size is checked first because the indexes below rely on it.
    const auto& got = server_->requests();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[0].path, "/maps/api/place/autocomplete/json?input=Calle%205%20%26%207%20%232%2B3%2C%20Pe%C3%B1a"
                          "&location=19.0433%2C-98.1981&radius=10000&strictbounds=true&language=pt_ES&key=" + key);
    QCOMPARE(got[1].path, "/maps/api/geocode/json?key=" + key + "&address=19.4326%2C-99.1332");
    QCOMPARE(got[2].path, "/maps/api/place/details/json?key=" + key + "&place_id=ChIJ%2Fx%2By");
    for (const RecordedRequest& r : got) {
      QCOMPARE(r.method, QByteArray("GET"));
      QVERIFY(r.body.isEmpty());
      QVERIFY(!r.hasHeader("Content-Type"));
      QVERIFY(!r.hasHeader("Cookie"));
    }
  }

  // A description is cut at its commas: the first piece is the main text, the second and third,
  // closed with a dot, are the secondary text. "Zócalo, Centro, Puebla, México" gives "Zócalo" and
  // "Centro, Puebla.".
  void autocompleteAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");  // placeId|main|secondary per result, or "error"
    QTest::newRow("none") << QByteArray("{\"predictions\":[],\"status\":\"ZERO_RESULTS\"}") << QStringList{};
    QTest::newRow("two pieces") << QByteArray("{\"predictions\":[{\"place_id\":\"p1\",\"description\":\"Centro, Puebla\"}]}")
                                << QStringList{"p1|Centro|Puebla."};
    QTest::newRow("four pieces drop the fourth")
        << QByteArray("{\"predictions\":[{\"place_id\":\"p2\",\"description\":\"Zócalo, Centro, Puebla, México\"}]}")
        << QStringList{"p2|Zócalo|Centro, Puebla."};
    QTest::newRow("order kept")
        << QByteArray("{\"predictions\":[{\"place_id\":\"b\",\"description\":\"B, x\"},{\"place_id\":\"a\",\"description\":\"A, y\"}]}")
        << QStringList{"b|B|x.", "a|A|y."};
    // "Solo" has no comma and so no second piece. The whole answer fails, and the good "A, y"
    // before it is lost too rather than returned alone.
    QTest::newRow("one piece fails it all")
        << QByteArray("{\"predictions\":[{\"place_id\":\"a\",\"description\":\"A, y\"},{\"place_id\":\"b\",\"description\":\"Solo\"}]}")
        << QStringList{"error"};
    // A missing list is a failure, while the empty list of the first row is a valid answer.
    // Callers depend on this to tell "failed" from "nothing found".
    QTest::newRow("no predictions") << QByteArray("{\"status\":\"REQUEST_DENIED\"}") << QStringList{"error"};
    QTest::newRow("not json") << QByteArray("<html>") << QStringList{"error"};
  }
  void autocompleteAnswers() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    server_->setDefaultReply(ScriptedReply::json(200, body));
    // A lone "error" in the expected column selects the throwing path. The return is needed: the
    // default reply stays set, so the loop below would meet the same bad body and throw out of the
    // test.
    if (expected == QStringList{"error"}) {
      QVERIFY_THROWS_EXCEPTION(std::exception, await(GeolocationService::getLocations(QStringLiteral("centro"))));
      return;
    }
    QStringList got;
    for (const LocationResultsModel& m : await(GeolocationService::getLocations(QStringLiteral("centro"))))
      got << QStringLiteral("%1|%2|%3").arg(*m.placeId, *m.mainText, *m.secondaryText);
    QCOMPARE(got, expected);
  }

  // Each queued reply belongs to the one call written under it, so the pairs have to be kept
  // together and in order.
  void geocodingAndDetailsFailures() {
    server_->enqueue(ScriptedReply::json(200, "{\"results\":[],\"status\":\"ZERO_RESULTS\"}"));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(GeolocationService::geocodeAddress(QStringLiteral("nada"))));
    // Here "geometry" exists but holds no location, which gives an empty optional. When "geometry"
    // or the whole "result" is missing, as in the next two replies, the call throws instead.
    server_->enqueue(ScriptedReply::json(200, "{\"result\":{\"geometry\":{}}}"));
    QVERIFY(!await(GeolocationService::getAddressDetails(QStringLiteral("p"))));  // no location: nothing
    server_->enqueue(ScriptedReply::json(200, "{\"status\":\"NOT_FOUND\"}"));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(GeolocationService::getAddressDetails(QStringLiteral("p"))));
    server_->enqueue(ScriptedReply::json(200, "{\"result\":{}}"));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(GeolocationService::getAddressDetails(QStringLiteral("p"))));
    // The status is not looked at: a 500 with a usable body is an answer.
    server_->enqueue(ScriptedReply::json(500, kGeocodeReply));
    const auto result = await(GeolocationService::geocodeAddress(QStringLiteral("centro")));
    QCOMPARE(QString::fromStdString(result["place_id"].get<std::string>()), QStringLiteral("ChIJgeo"));
  }

  // The key goes to the maps host in the query only: no error text holds it, and the
  // service's requests follow no redirect (which could carry the query elsewhere).
  void keyStaysWithTheMapsHost() {
    // The redirect below points here. The request count of this second server shows whether the
    // query was carried to another host.
    FakeHttpServer elsewhere;
    // Twice: the network stack tries a GET again by itself when the first try gets nothing.
    server_->enqueue(ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer));
    server_->enqueue(ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer));
    try {
      await(GeolocationService::geocodeAddress(QStringLiteral("centro")));
      QFAIL("no answer must fail");
    } catch (const std::exception& e) {
      const QString what = QString::fromUtf8(e.what());
      QVERIFY2(!what.contains(kTestMapsKey), qPrintable(what));
      // Looking for the mask as well proves that the error still quotes the request's address,
      // rather than passing because it quotes nothing.
      QVERIFY2(what.contains(QStringLiteral("key=***")), qPrintable(what));
    }
    ScriptedReply redirect = ScriptedReply::json(302, "");
    // The target holds the key itself, so an error text that merely quoted the Location header
    // would give it away too.
    redirect.extraHeaders.append({"Location", elsewhere.baseUrl().toUtf8() + "/steal?key=" + enc(kTestMapsKey)});
    server_->enqueue(redirect);
    try {
      await(GeolocationService::getLocations(QStringLiteral("centro")));
      QFAIL("a redirect is no answer of the service");
    } catch (const std::exception& e) {
      QVERIFY(!QString::fromUtf8(e.what()).contains(kTestMapsKey));
    }
    // Time for a request that should not exist to arrive, before counting that there is none.
    QTest::qWait(100);
    QCOMPARE(elsewhere.requests().size(), 0);
    // Tried with the key between two other parameters, then as the only one.
    QVERIFY(GeolocationService::redacted(QUrl(QStringLiteral("https://h/p?a=1&key=SECRET&b=2"))).contains(QStringLiteral("key=***")));
    QVERIFY(!GeolocationService::redacted(QUrl(QStringLiteral("https://h/p?key=SECRET"))).contains(QStringLiteral("SECRET")));
  }

  // A pasted link is followed by hand, without the key, at most 10 requests; the last
  // address is read for a place id, a place name or coordinates.
  void resolverFollowsAtMostTenRedirects() {
    const QString base = server_->baseUrl();
    // The hop number is read from the path: /r/1 is odd and answers 301 to /r/2, which answers 302
    // to /r/3, and so on. Both codes must be followed for the count to reach ten.
    server_->setHandler([base](const RecordedRequest& r) {
      if (r.path.startsWith("/r/")) {
        const int n = r.path.mid(3).split('/').first().toInt();
        ScriptedReply hop = ScriptedReply::json(n % 2 ? 301 : 302, "");
        QByteArray to = base.toUtf8() + "/r/" + QByteArray::number(n + 1);
        // The address becomes /r/11/place/Plaza+Dos%20Mil. It is read without being requested, and
        // both "+" and "%20" stand for a space in a place name, hence "Plaza%20Dos%20Mil" in the
        // geocoding request.
        if (n == 10) to += "/place/Plaza+Dos%20Mil";  // what the tenth answer points at
        // Lower case on purpose of the check: header names do not depend on case, and other tests
        // here send "Location".
        hop.extraHeaders.append({"location", to});
        return hop;
      }
      return ScriptedReply::json(200, kGeocodeReply);
    });
    const auto found = await(GeolocationService::getLocationFromGoogleMapsUrl(base + QStringLiteral("/r/1")));
    QCOMPARE(found.size(), 1);
    QCOMPARE(*found[0].placeId, QStringLiteral("ChIJgeo"));
    QCOMPARE(*found[0].mainText, QStringLiteral("Calle 5 de Mayo 12"));
    QCOMPARE(*found[0].secondaryText, QStringLiteral("Centro, 72000 Puebla."));
    int hops = 0;
    for (const RecordedRequest& r : server_->requests()) {
      if (r.path.startsWith("/r/")) {
        ++hops;
        QVERIFY2(!r.path.contains("key="), r.path.constData());
      }
    }
    QCOMPARE(hops, 10);  // the eleventh address is never asked for
    QCOMPARE(server_->requests().back().path, "/maps/api/geocode/json?key=" + enc(kTestMapsKey) +
                                                  "&address=Plaza%20Dos%20Mil");
  }

  // Which part of the link was used shows in the address sent to the geocoder, so each row gives
  // that address next to the expected result.
  void resolverPatterns_data() {
    QTest::addColumn<QByteArray>("finalPath");        // where the link ends (answers 200)
    QTest::addColumn<QByteArray>("detailsReply");     // the place details' answer, for a place id
    QTest::addColumn<QByteArray>("geocodeReply");
    QTest::addColumn<QByteArray>("expectedAddress");  // the geocoding request's address, or empty
    QTest::addColumn<int>("results");
    QTest::addColumn<QString>("placeId");
    QTest::newRow("coordinates") << QByteArray("/maps/@19.0512,-98.2101,16z") << QByteArray() << kGeocodeReply
                                 << QByteArray("19.0512%2C-98.2101") << 1 << "ChIJgeo";
    // The coordinates are parsed and written again in their shortest form: "-98.50" becomes -98.5,
    // while 19.0 keeps its ".0" (see shortestDecimals).
    QTest::newRow("whole-number coordinates keep a point")
        << QByteArray("/maps/@19.0,-98.50,16z") << QByteArray() << kGeocodeReply << QByteArray("19.0%2C-98.5") << 1
        << "ChIJgeo";
    QTest::newRow("a name wins over coordinates")
        << QByteArray("/maps/place/Caf%C3%A9+Azul/@19.1,-98.2,17z") << QByteArray() << kGeocodeReply
        << QByteArray("Caf%C3%A9%20Azul") << 1 << "ChIJgeo";
    // Once a name is found, the coordinates of the same link are not tried. The geocoder's "no
    // results", which makes geocodeAddress throw when called directly, ends here as an empty list.
    QTest::newRow("a name not found ends it")
        << QByteArray("/maps/place/Nada/@19.1,-98.2,17z") << QByteArray()
        << QByteArray("{\"results\":[],\"status\":\"ZERO_RESULTS\"}") << QByteArray("Nada") << 0 << "";
    // "Puebla" has no comma, so it cannot be split into main and secondary text. The outcome is an
    // empty list and not an exception.
    QTest::newRow("a single-piece address ends it")
        << QByteArray("/maps/@19.1,-98.2,17z") << QByteArray()
        << QByteArray("{\"results\":[{\"formatted_address\":\"Puebla\",\"place_id\":\"x\"}]}") << QByteArray("19.1%2C-98.2")
        << 0 << "";
    // The point geocoded is the one from the place details, 19.25,-98.125, not the 19.1,-98.2 in
    // the link. The result takes its texts from the geocoder but keeps the link's own id.
    QTest::newRow("place id keeps its id")
        << QByteArray("/maps/@19.1,-98.2,15z/data=!4m6!3m5!1sChIJabc!8m2")
        << QByteArray("{\"result\":{\"geometry\":{\"location\":{\"lat\":19.25,\"lng\":-98.125}}}}") << kGeocodeReply
        << QByteArray("19.25%2C-98.125") << 1 << "ChIJabc";
    QTest::newRow("place id without location: coordinates next")
        << QByteArray("/maps/@19.1,-98.2,15z/data=!4m6!3m5!1sChIJabc!8m2") << QByteArray("{\"result\":{\"geometry\":{}}}")
        << kGeocodeReply << QByteArray("19.1%2C-98.2") << 1 << "ChIJgeo";
    // The empty expected address also proves that the geocoder was not asked, since "asked" is
    // filled from its requests alone.
    QTest::newRow("nothing to read") << QByteArray("/maps/search/tacos") << QByteArray() << kGeocodeReply << QByteArray()
                                     << 0 << "";
  }
  void resolverPatterns() {
    QFETCH(QByteArray, finalPath);
    QFETCH(QByteArray, detailsReply);
    QFETCH(QByteArray, geocodeReply);
    QFETCH(QByteArray, expectedAddress);
    QFETCH(int, results);
    QFETCH(QString, placeId);
    server_->setHandler([&](const RecordedRequest& r) {
      if (r.path.startsWith("/maps/api/place/details")) return ScriptedReply::json(200, detailsReply);
      if (r.path.startsWith("/maps/api/geocode")) return ScriptedReply::json(200, geocodeReply);
      // Any other path is the link itself. A plain 200 page ends the chain there, so the link as
      // given is the address that gets read.
      ScriptedReply page = ScriptedReply::json(200, "<html></html>");
      page.contentType = "text/html";
      return page;
    });
    const auto found =
        await(GeolocationService::getLocationFromGoogleMapsUrl(server_->baseUrl() + QString::fromUtf8(finalPath)));
    QCOMPARE(found.size(), results);
    if (results) QCOMPARE(*found[0].placeId, placeId);
    QByteArray asked;
    for (const RecordedRequest& r : server_->requests())
      if (r.path.startsWith("/maps/api/geocode")) asked = r.path.mid(r.path.indexOf("&address=") + 9);
    QCOMPARE(asked, expectedAddress);
  }

  void resolverRefusesWhatIsNotTheWeb() {
    // A redirect to another scheme, a text that is no address, a redirect without a location.
    ScriptedReply toFtp = ScriptedReply::json(302, "");
    // The target holds both a place name and coordinates, so an empty result shows that an address
    // of another scheme is not even read.
    toFtp.extraHeaders.append(qMakePair(QByteArray("Location"), QByteArray("ftp://127.0.0.1/place/Mercado/@19.1,-98.2")));
    server_->enqueue(toFtp);
    QVERIFY(await(GeolocationService::getLocationFromGoogleMapsUrl(server_->baseUrl() + QStringLiteral("/s"))).isEmpty());
    QCOMPARE(server_->requests().size(), 1);
    // Beginning with "http" is not enough to count as a web address. The coordinates in it would
    // have led to a geocoding request, and the count below stays at 1.
    QVERIFY(await(GeolocationService::getLocationFromGoogleMapsUrl(QStringLiteral("httpx://nada/@19.1,-98.2"))).isEmpty());
    QVERIFY(await(GeolocationService::getLocationFromGoogleMapsUrl(QStringLiteral("http//sin host"))).isEmpty());
    QCOMPARE(server_->requests().size(), 1);

    server_->clear();
    server_->enqueue(ScriptedReply::json(302, ""));  // no location: the link as typed is read
    server_->enqueue(ScriptedReply::json(200, kGeocodeReply));
    const auto found =
        await(GeolocationService::getLocationFromGoogleMapsUrl(server_->baseUrl() + QStringLiteral("/x/@19.5,-99.5,3z")));
    QCOMPARE(found.size(), 1);
    // The link and then the geocoder, asked for the coordinates in the link.
    QCOMPARE(server_->requests().size(), 2);
  }

  // The text is the shortest that reads back as the same double, written without an exponent and
  // with at least one decimal: 1e-7 gives "0.0000001", and 0.1 + 0.2 needs all of
  // "0.30000000000000004".
  void shortestDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("lat") << 19.4326 << "19.4326";
    QTest::newRow("negative") << -99.1332 << "-99.1332";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("whole") << 19.0 << "19.0";
    QTest::newRow("tiny") << 1e-7 << "0.0000001";
    QTest::newRow("long") << 0.1 + 0.2 << "0.30000000000000004";
  }
  void shortestDecimals() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(GeolocationService::shortestDecimal(value), text);
    QCOMPARE(GeolocationService::shortestDecimal(value).toDouble(), value);
  }

  // --- the device position and the permission step ------------------------------------------

  void permissionStep_data() {
    // "calls" is the full list of methods the plugin received, so one look or one request too many
    // fails the row.
    QTest::addColumn<QStringList>("statuses");  // what checkPermission answers, in turn
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("granted: one look") << QStringList{"granted"} << QStringList{"checkPermission"};
    QTest::newRow("denied: never asked again")
        << QStringList{"denied", "denied"} << QStringList{"checkPermission", "checkPermission"};
    QTest::newRow("permanently denied: asked")
        << QStringList{"permanentlyDenied", "permanentlyDenied"}
        << QStringList{"checkPermission", "checkPermission", "requestPermission"};
  }
  void permissionStep() {
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, calls);
    // The position in the list is shared through a pointer, because the lambda keeps its own
    // copies and may not change them.
    auto next = std::make_shared<int>(0);
    FakeChannel permissions(QString::fromLatin1(channels::kPermissions),
                            [statuses, next](const engine::MethodCall& call, engine::MethodResult& r) {
                              // Past the end of the list value() gives its last status again, so a
                              // further check repeats the answer and shows up in the list of calls
                              // instead.
                              if (call.method == QLatin1String("checkPermission"))
                                r.success(statuses.value((*next)++, statuses.last()));
                              else
                                r.success(QStringLiteral("granted"));
                            });
    await(GeolocationService::askPermission());
    QCOMPARE(permissions.methods(), calls);
  }

  // Three sources in turn: the current position, the last known one when that fails, and zeros
  // when nothing is remembered. "last" is captured by reference, so assigning it below changes the
  // plugin's next answer.
  void positionFallsBack() {
    FakeChannel permissions(QString::fromLatin1(channels::kPermissions),
                            [](const engine::MethodCall&, engine::MethodResult& r) { r.success(QStringLiteral("granted")); });
    QVariantMap lastArgs;
    QVariant last = position(19.25, -98.5);
    FakeChannel geo(QString::fromLatin1(channels::kGeolocation), [&](const engine::MethodCall& call, engine::MethodResult& r) {
      if (call.method == QLatin1String("getCurrentPosition")) {
        lastArgs = call.arguments.toMap();
        r.success(position(19.0433, -98.1981));
      } else {
        r.success(last);
      }
    });
    DevicePosition p = await(GeolocationService::getMyLatLong());
    QCOMPARE(p.latitude, 19.0433);
    // The time limit is also handed to the plugin. slowPositionGivesTheLastKnown covers a plugin
    // that does not keep to it.
    QCOMPARE(lastArgs.value(QStringLiteral("timeLimitMs")).toInt(), 3000);
    QCOMPARE(lastArgs.value(QStringLiteral("accuracy")).toString(), QStringLiteral("high"));
    QCOMPARE(p.toString(), QStringLiteral("Latitude: 19.0433, Longitude: -98.1981"));

    geo.setAnswer([&](const engine::MethodCall& call, engine::MethodResult& r) {
      if (call.method == QLatin1String("getCurrentPosition")) r.error(QStringLiteral("timeout"), QStringLiteral("tarde"));
      else r.success(last);
    });
    QCOMPARE(await(GeolocationService::getMyLatLong()).longitude, -98.5);
    last = QVariant();  // nothing remembered either: the zero position
    p = await(GeolocationService::getMyLatLong());
    QCOMPARE(p.latitude, 0.0);
    QCOMPARE(p.longitude, 0.0);
    QVERIFY(!p.floor);
    QVERIFY(!p.isMocked);
  }

  void slowPositionGivesTheLastKnown() {
    FakeChannel permissions(QString::fromLatin1(channels::kPermissions),
                            [](const engine::MethodCall&, engine::MethodResult& r) { r.success(QStringLiteral("granted")); });
    // An answer 4 s late (past the 3 s limit), without the plugin's own time limit.
    engine::Messenger::instance().setHandler(
        QString::fromLatin1(channels::kGeolocation),
        [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
          // The copied shared_ptr keeps the result alive until the timer fires. A FakeChannel
          // handler gets a plain reference and could not answer later.
          if (call.method == QLatin1String("getCurrentPosition"))
            QTimer::singleShot(4000, [result] { result->success(position(1, 1)); });
          else
            result->success(position(19.5, -98.75));
        });
    QElapsedTimer clock;
    clock.start();
    const DevicePosition p = await(GeolocationService::getMyLatLong(), 10000);
    // Not before the 3 s limit, with 10 ms left for timer precision, and clearly before the 4 s
    // answer: the position came from the limit running out and not from the late reply.
    QVERIFY2(clock.elapsed() >= 2990 && clock.elapsed() < 3900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(p.latitude, 19.5);
    // About 3 s have gone by, so 1.2 s more passes the 4 s mark while the test is still running.
    QTest::qWait(1200);  // the late answer arrives and is dropped
    // The handler was set on the shared Messenger by hand, so it is taken off by hand; otherwise
    // it would still be there for the next test.
    engine::Messenger::instance().setHandler(QString::fromLatin1(channels::kGeolocation), {});
  }

  // When the permission step fails, the geolocation plugin is not asked at all, although it would
  // have answered 5, 5.
  void failedPermissionStepGivesZeroAtOnce() {
    FakeChannel permissions(QString::fromLatin1(channels::kPermissions),
                            [](const engine::MethodCall&, engine::MethodResult& r) { r.error(QStringLiteral("x"), QStringLiteral("y")); });
    FakeChannel geo(QString::fromLatin1(channels::kGeolocation),
                    [](const engine::MethodCall&, engine::MethodResult& r) { r.success(position(5, 5)); });
    QCOMPARE(await(GeolocationService::getMyLatLong()).latitude, 0.0);
    QVERIFY(geo.calls().empty());
  }

  // --- the place-search state ---------------------------------------------------------------

  void placeSearchState() {
    server_->setDefaultReply(ScriptedReply::json(200, "{\"predictions\":[{\"place_id\":\"p\",\"description\":\"A, B\"}]}"));
    LocationBloc bloc;
    int notified = 0;
    connect(&bloc, &ChangeNotifier::changed, this, [&] { ++notified; });

    // The limit lies between two and three characters: "ab" empties the results and notifies
    // without a request, "abc" is searched.
    await(bloc.findLocations(QStringLiteral("ab")));  // too short: at once, no request
    QCOMPARE(notified, 1);
    QCOMPARE(bloc.actualQuery(), QStringLiteral("ab"));
    QVERIFY(bloc.results().isEmpty());
    QCOMPARE(server_->requests().size(), 0);

    await(bloc.findLocations(QStringLiteral("abc")));
    QCOMPARE(notified, 2);
    QCOMPARE(bloc.results().size(), 1);
    QVERIFY(server_->requests().back().path.startsWith("/maps/api/place/autocomplete/json?input=abc&"));

    // A link goes to the resolver; the same in capitals is a text to search.
    server_->clear();
    await(bloc.findLocations(server_->baseUrl() + QStringLiteral("/maps/search/x")));
    QCOMPARE(server_->requests().size(), 1);
    QCOMPARE(server_->requests()[0].path, QByteArray("/maps/search/x"));
    QVERIFY(bloc.results().isEmpty());
    // "http" is matched by case, so this text is sent to the autocomplete as typed. It also leaves
    // one result behind, which the failing search below has to clear.
    await(bloc.findLocations(QStringLiteral("HTTP://127.0.0.1/x")));
    QVERIFY(server_->requests().back().path.startsWith("/maps/api/place/autocomplete/json?input=HTTP%3A%2F%2F"));

    // A failing autocomplete: no notification, empty results, the error to the caller.
    const int before = notified;
    server_->enqueue(ScriptedReply::json(200, "not json"));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(bloc.findLocations(QStringLiteral("calle"))));
    QCOMPARE(notified, before);
    QVERIFY(bloc.results().isEmpty());
    QCOMPARE(bloc.actualQuery(), QStringLiteral("calle"));
  }

  void lateAnswerOfAnOlderSearchIsDropped() {
    server_->setHandler([](const RecordedRequest& r) {
      ScriptedReply reply = ScriptedReply::json(200, "{\"predictions\":[{\"place_id\":\"new\",\"description\":\"Nuevo, x\"}]}");
      if (r.path.contains("input=viejo")) {
        reply = ScriptedReply::json(200, "{\"predictions\":[{\"place_id\":\"old\",\"description\":\"Viejo, x\"}]}");
        reply.mode = ScriptedReply::Mode::hold;
      }
      return reply;
    });
    LocationBloc bloc;
    int notified = 0;
    connect(&bloc, &ChangeNotifier::changed, this, [&] { ++notified; });
    // Not awaited: its reply is held by the server, so waiting here would never reach the newer
    // search.
    async::fireAndForget(bloc.findLocations(QStringLiteral("viejo")));
    // Makes sure the older request has reached the server before the newer one starts, so the
    // order is certain.
    QVERIFY(waitUntil([&] { return server_->heldCount() == 1; }));
    await(bloc.findLocations(QStringLiteral("nuevo")));
    server_->releaseHeld();
    QTest::qWait(200);
    // The newer search alone notified. A second notification would mean that the late answer was
    // taken.
    QCOMPARE(notified, 1);
    QCOMPARE(*bloc.results().value(0).placeId, QStringLiteral("new"));
    QCOMPARE(bloc.actualQuery(), QStringLiteral("nuevo"));
  }

 private:
  // Optionals, so that init() and cleanup() can build and destroy them for each test and in a set
  // order.
  std::optional<TempPreferences> temp_;
  std::optional<FakeHttpServer> server_;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp. Without
// it the class's meta-object, through which the test slots are found, would be missing.
QTEST_MAIN(MapsServiceTest)
#include "maps_service_test.moc"
