// Redirects of the backend, card-service and maps requests: one to another origin is not
// followed (a 3xx is then the answer, so nothing of the request reaches the other host), one
// on the same origin still is.
#include "core/config/app_config.h"
#include "core/http/http_client.h"
#include "core/services/card_payment_service.h"
#include "core/services/geolocation_service.h"
#include "data/datasources/restaurant_user_remote_ds_impl.h"
#include "data/datasources/versions_remote_ds_impl.h"
#include "fake_http_server.h"
#include "support/test_support.h"

#include <QNetworkProxy>
#include <QTest>

using namespace testing_support;

namespace {

const QString kKey = QStringLiteral("sk_test_redirectsKeyNeverLeavesItsHost0001");

// What a call gave, in a line: a result's failure text, or the kind of error its task ended with.
using Call = std::function<QString(const QString& base)>;

QString loginCall(const QString& base) {
  auto api = std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), base);
  RestaurantUserRemoteDSImpl remote(api);
  const auto result = await(remote.login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("s3creta"),
                                         QStringLiteral("token"), QStringLiteral("restaurant")));
  return result.isFailure() ? result.failure() : QStringLiteral("ok:") + result.value().name;
}

QString versionCall(const QString& base) {
  VersionsRemoteDSImpl remote(std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), base), base);
  const auto result = await(remote.getActualWindowsVersion());
  return result.isFailure() ? result.failure() : QStringLiteral("ok:") + result.value();
}

QString cardCall(const QString& base) {
  StripeService service(base, kKey);
  CardDetails card{QStringLiteral("4242424242424242"), 12, 30, QStringLiteral("123")};
  const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), card));
  return outcome.success ? QStringLiteral("ok") : outcome.message.value_or(QString());
}

QString mapsCall(const QString& base) {
  AppConfig::instance().setOverride(QStringLiteral("maps_url"), base);
  AppConfig::instance().setOverride(QStringLiteral("maps_key"), kKey);
  try {
    const jsonread::Json result = await(GeolocationService::geocodeAddress(QStringLiteral("Av. Carranza 1500")));
    return QStringLiteral("ok:") + QString::fromStdString(result.dump());
  } catch (const std::exception&) {  // the 3xx body is the answer, and it holds no results
    return QStringLiteral("error");
  }
}

Call callNamed(const QString& name) {
  if (name == "login") return loginCall;
  if (name == "version") return versionCall;
  if (name == "card") return cardCall;
  return mapsCall;
}

// What each call's own host answers when the call reaches it.
ScriptedReply goodAnswer(const RecordedRequest& r) {
  if (r.path.startsWith("/v1/payment_methods")) return ScriptedReply::json(200, "{\"id\":\"pm_1\"}");
  if (r.path.startsWith("/maps/"))
    return ScriptedReply::json(200, "{\"results\":[{\"formatted_address\":\"Av. Carranza 1500, SLP\"}]}");
  if (r.path.contains("latest_version")) {
    ScriptedReply text = ScriptedReply::json(200, "2.0.0");
    text.contentType = "text/plain";
    return text;
  }
  return ScriptedReply::json(200, "{\"data\":{\"name\":\"Taquería\"}}");
}

ScriptedReply redirectTo(int status, const QByteArray& location) {
  ScriptedReply r = ScriptedReply::json(status, "{}");
  r.extraHeaders = {{"Location", location}};
  return r;
}

}  // namespace

class HttpRedirectsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
  void init() { temp_.emplace(); }
  void cleanup() { temp_.reset(); }

  void otherOriginIsNotFollowed_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome");
    const QString server = QStringLiteral("Error de servidor");
    const QString refused = QStringLiteral("El servicio de pagos rechazó la tarjeta.");
    for (int status : {307, 302, 308, 301, 303}) {
      QTest::addRow("login POST %d", status) << "login" << status << server;
      QTest::addRow("card service POST %d", status) << "card" << status << refused;
    }
    for (int status : {302, 307}) {
      QTest::addRow("maker's site GET %d", status) << "version" << status << server;
      QTest::addRow("maps GET %d", status) << "maps" << status << "error";
    }
  }
  // The second host hears nothing: no body (password, card number), no Authorization.
  void otherOriginIsNotFollowed() {
    QFETCH(QString, call);
    QFETCH(int, status);
    QFETCH(QString, outcome);
    FakeHttpServer other;
    other.setHandler(goodAnswer);
    FakeHttpServer first;
    first.setHandler([&](const RecordedRequest& r) { return redirectTo(status, other.baseUrl().toUtf8() + r.path); });
    QCOMPARE(callNamed(call)(first.baseUrl()), outcome);
    QCOMPARE(first.requests().size(), 1);
    QCOMPARE(other.requests().size(), 0);
    // The same host under another name is another origin as well.
    first.clear();
    first.setHandler([&](const RecordedRequest& r) {
      return redirectTo(status, "http://localhost:" + QByteArray::number(first.port()) + r.path);
    });
    QCOMPARE(callNamed(call)(first.baseUrl()), outcome);
    QCOMPARE(first.requests().size(), 1);
  }

  // A move within the backend's own origin is followed as before: 307 keeps the method and
  // the body, 302 goes on as a GET; a relative Location counts.
  void sameOriginIsFollowed() {
    FakeHttpServer backend;
    backend.setHandler([](const RecordedRequest& r) {
      if (r.path == "/login") return redirectTo(307, "/v2/login");
      if (r.path == "/v2/login") return goodAnswer(r);
      if (r.path == "/descargas/comercios/latest_version.txt") return redirectTo(302, "/nuevo/latest_version.txt");
      return goodAnswer(r);
    });
    QCOMPARE(loginCall(backend.baseUrl()), QStringLiteral("ok:Taquería"));
    QCOMPARE(backend.requests().size(), 2);
    QCOMPARE(backend.requests()[1].method, QByteArray("POST"));
    QCOMPARE(backend.requests()[1].body, backend.requests()[0].body);
    QCOMPARE(backend.requests()[1].header("Content-Type"), QByteArray("application/json"));

    backend.clear();
    QCOMPARE(versionCall(backend.baseUrl()), QStringLiteral("ok:2.0.0"));
    QCOMPARE(backend.requests().size(), 2);
    QCOMPARE(backend.requests()[1].path, QByteArray("/nuevo/latest_version.txt"));

    // A card-service 307 on its own host keeps the key.
    backend.clear();
    backend.setHandler([](const RecordedRequest& r) {
      if (r.path == "/v1/payment_methods") return redirectTo(307, "/v1/payment_methods/again");
      if (r.path == "/v1/payment_methods/again") return goodAnswer(r);
      return ScriptedReply::json(500, "{}");
    });
    cardCall(backend.baseUrl());
    QVERIFY(backend.requests().size() >= 2);
    QCOMPARE(backend.requests()[1].path, QByteArray("/v1/payment_methods/again"));
    QCOMPARE(backend.requests()[1].header("Authorization"), ("Bearer " + kKey).toUtf8());
  }

  // Moves without end stop after a bound; the last move is the answer.
  void endlessMovesEnd() {
    FakeHttpServer backend;
    backend.setHandler([](const RecordedRequest& r) { return redirectTo(307, r.path + "x"); });
    QCOMPARE(loginCall(backend.baseUrl()), QStringLiteral("Error de servidor"));
    QCOMPARE(backend.requests().size(), http::HttpClient::kMaxRedirects + 1);
  }

 private:
  std::optional<TempPreferences> temp_;
};

QTEST_MAIN(HttpRedirectsTest)
#include "http_redirects_test.moc"
