/*
 * Turns addresses, coordinates, place ids and pasted map links into location results through the
 * maps web service, and reads the device's position through platform channels. Service lookups
 * build their address with serviceUrl and go through getServiceJson, which reports a missing,
 * oversized or unreadable reply as MapsServiceError. A pasted link is followed hop by hop from its
 * headers alone, and the last address is then searched for a place id, a name or coordinates,
 * which lead back to the same lookups. The position comes from a permission step, then a timed
 * current reading, then the last known one, and the zero position when neither gives coordinates.
 */
#include "core/services/geolocation_service.h"

#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/debug_print.h"
#include "core/http/no_cookie_jar.h"
#include "core/http/transfer_limits.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantMap>

#include <algorithm>
#include <memory>

using jsonread::Json;

namespace {

// Shared by the details and autocomplete requests; geocoding lies outside this path.
const QString kPlaceBase = QStringLiteral("/maps/api/place/");

// Replies are children of their manager, so deleting it at once could destroy a reply whose signal
// is still running the coroutine that ends here. deleteLater puts it off to the event loop.
struct ManagerDeleter {
  void operator()(QNetworkAccessManager* m) const { m->deleteLater(); }
};
using Manager = std::unique_ptr<QNetworkAccessManager, ManagerDeleter>;

// A client of its own for each request (or each link resolution): no cookie kept, nothing
// cached, redirects only by hand.
Manager newManager() {
  Manager m(new QNetworkAccessManager);
  // The manager takes ownership of the jar.
  m->setCookieJar(new http::NoCookieJar(m.get()));
  m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  return m;
}

// Repeats the manual redirect rule on the request itself, and neither reads a cached answer nor
// stores this one.
QNetworkRequest plainGet(const QUrl& url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Its own 20 s, or less where the program's bound is shorter (tests).
  request.setTransferTimeout(std::min(GeolocationService::kRequestTimeLimitMs, http::transferTimeoutMs()));
  return request;
}

// Qt numbers its connection errors from 1 to 99, a timeout being 4. An HTTP error such as 404
// becomes 203, so it counts as an answer from the server.
bool isNetworkLevel(int error) { return error >= 1 && error <= 99; }

// GET on the maps host; the body decoded as JSON by its content type.
QCoro::Task<Json> getServiceJson(QUrl url) {
  Manager manager = newManager();
  QNetworkReply* raw = manager->get(plainGet(url));
  // The reply could be deleted during the wait, so this pointer is checked before raw is touched
  // again.
  QPointer<QNetworkReply> reply(raw);
  http::capReplySize(raw, http::kMaxReplyBytes);
  // A reply already finished is not waited for. The -1 sets no limit on this wait; the request's
  // own transfer timeout ends a stalled reply.
  if (!raw->isFinished()) co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
  if (!reply) throw MapsServiceError(QStringLiteral("Sin respuesta de ") + GeolocationService::redacted(url));
  raw->deleteLater();
  // Checked before status and error, so that an oversized reply gets its own message.
  if (http::replyTooLarge(raw))
    throw MapsServiceError(QStringLiteral("Respuesta demasiado larga de ") + GeolocationService::redacted(url));
  const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || isNetworkLevel(raw->error()))
    throw MapsServiceError(QStringLiteral("Sin respuesta de %1 (%2)").arg(GeolocationService::redacted(url)).arg(raw->error()));
  // The status is not looked at: the service tells its own outcome inside the body.
  const QByteArray body = http::replyBody(raw);
  const QByteArray contentType = raw->rawHeader("Content-Type");
  try {
    // Format errors are turned into MapsServiceError below, so callers meet the same type as for a
    // failed transfer. The messages use the redacted address because the query carries the service
    // key.
    co_return jsonread::parseReply(body, contentType);
  } catch (const jsonread::ReplyFormatError& e) {
    throw MapsServiceError(QStringLiteral("Respuesta no válida de %1: %2")
                               .arg(GeolocationService::redacted(url), QString::fromUtf8(e.what())));
  }
}

// One hop of a pasted link: its status and "location" header, without reading the body.
struct Hop {
  int status = 0;
  QByteArray location;
  // Tells a header that is absent from one that is present but empty; rawHeader gives empty bytes
  // for both.
  bool hasLocation = false;
};

QCoro::Task<Hop> headersOf(QNetworkAccessManager* manager, QUrl url) {
  QNetworkReply* raw = manager->get(plainGet(url));
  // Until the abort below, the body it does not read stays within a window.
  http::boundReadAhead(raw);
  QPointer<QNetworkReply> reply(raw);
  // The first of: the headers are in, or the reply ended (an error among them). Resumed on a
  // later turn of the loop, so that the reply is never aborted from inside its own signal.
  async::Callback<bool> headers([raw](std::function<void(bool)> done) {
    // Shared by both connections: metaDataChanged and finished can each fire for the same reply,
    // and done must run once.
    auto fired = std::make_shared<bool>(false);
    auto once = [fired, done] {
      if (*fired) return;
      *fired = true;
      QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(true); });
    };
    // A reply that has already finished will not signal again, so waiting on the signals alone
    // would never end.
    if (raw->isFinished()) {
      once();
      return;
    }
    // With raw as the context object, both connections disappear together with the reply.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, once);
    QObject::connect(raw, &QNetworkReply::finished, raw, once);
  });
  co_await headers;
  if (!reply) throw MapsServiceError(QStringLiteral("Sin respuesta de ") + url.toString());
  Hop hop;
  const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Status, error and location are read before abort, which would put its own cancellation error
  // on the reply.
  const int error = raw->error();
  if (!status.isValid() || isNetworkLevel(error)) {
    raw->abort();
    raw->deleteLater();
    throw MapsServiceError(QStringLiteral("Sin respuesta de %1 (%2)").arg(url.toString()).arg(error));
  }
  hop.status = status.toInt();
  hop.hasLocation = raw->hasRawHeader("Location");  // names compare without regard to case
  hop.location = raw->rawHeader("Location");
  raw->abort();  // bodies are not read
  raw->deleteLater();
  co_return hop;
}

// A link is followed over the web only.
QUrl followable(const QString& address) {
  // A relative address such as "/maps/place/x" has no host and is refused here, as are other
  // schemes such as "file". The throw ends the whole link lookup.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    throw MapsServiceError(QStringLiteral("Dirección no válida: ") + address);
  return url;
}

// The address text is required, while a result without place_id gives a model with no id.
LocationResultsModel fromGeocoding(const Json& result) {
  std::optional<QString> placeId;
  if (jsonread::member(result, "place_id")) placeId = jsonread::text(result, "place_id");
  return LocationResultsModel::fromDescription(jsonread::requiredText(result, "formatted_address"), placeId);
}

// The answer of a channel call, or nothing when it failed or did not come within `ms`.
QCoro::Task<std::optional<QVariant>> channelWithin(QString channel, QString method, QVariant arguments, int ms) {
  // The state shared by the timer and the channel call. Whichever calls finish first sets finished
  // and delivers its value; the later one finds the flag set and is ignored. The shared pointer
  // keeps the state alive for that late call, even after the waiting coroutine has gone on.
  struct Race {
    bool finished = false;
    std::function<void(std::optional<QVariant>)> done;
  };
  auto race = std::make_shared<Race>();
  auto finish = [race](std::optional<QVariant> value) {
    if (race->finished) return;
    race->finished = true;
    race->done(std::move(value));
  };
  async::Callback<std::optional<QVariant>> answer([=](std::function<void(std::optional<QVariant>)> done) {
    // Must be set before the timer and the call start, since finish calls it.
    race->done = std::move(done);
    // Running out of time does not cancel the channel call: it goes on, and its answer is dropped.
    QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), [finish] { finish(std::nullopt); });
    // The lambda captures nothing and takes everything as parameters, because parameters are
    // copied into the coroutine frame while captures would die with the temporary lambda at the
    // first suspension.
    async::fireAndForget(
        [](QString c, QString m, QVariant a, std::function<void(std::optional<QVariant>)> f) -> QCoro::Task<> {
          std::optional<QVariant> value;
          // A failed call leaves value empty and still reaches f, so the waiter learns of it at
          // once rather than when the timer fires.
          try {
            value = co_await async::invokeChannel(c, m, a);
          } catch (const std::exception&) {
          }
          f(std::move(value));
        }(channel, method, arguments, finish),
        QStringLiteral("position"));
  });
  co_return co_await answer;
}

// Only latitude and longitude decide whether there is a position: a missing or non-numeric one
// gives nothing, as does an answer that is not a map. The other figures fall back to 0, and a
// missing timestamp to the present time.
std::optional<DevicePosition> readPosition(const std::optional<QVariant>& answer) {
  if (!answer) return std::nullopt;
  const QVariantMap m = answer->toMap();
  bool okLat = false, okLng = false;
  DevicePosition p;
  p.latitude = m.value(QStringLiteral("latitude")).toDouble(&okLat);
  p.longitude = m.value(QStringLiteral("longitude")).toDouble(&okLng);
  if (!okLat || !okLng) return std::nullopt;
  p.accuracy = m.value(QStringLiteral("accuracy")).toDouble();
  p.altitude = m.value(QStringLiteral("altitude")).toDouble();
  p.heading = m.value(QStringLiteral("heading")).toDouble();
  p.speed = m.value(QStringLiteral("speed")).toDouble();
  const QVariant time = m.value(QStringLiteral("timestamp"));
  p.timestamp = time.isValid() ? QDateTime::fromMSecsSinceEpoch(time.toLongLong()) : QDateTime::currentDateTime();
  return p;
}

// Used by both the check and the request, so that they name the same permission.
QVariantMap locationPermission() {
  QVariantMap args;
  args.insert(QStringLiteral("permission"), QStringLiteral("location"));
  return args;
}

QCoro::Task<QString> permissionStatus() {
  const QVariant v = co_await async::invokeChannel(QString::fromLatin1(channels::kPermissions),
                                                   QStringLiteral("checkPermission"), locationPermission());
  co_return v.toString();
}

}  // namespace

// The fallback position: only the time is set, the other fields keep their initial values.
DevicePosition DevicePosition::zero() {
  DevicePosition p;
  p.timestamp = QDateTime::currentDateTime();
  return p;
}

QString DevicePosition::toString() const {
  return QStringLiteral("Latitude: %1, Longitude: %2")
      .arg(GeolocationService::shortestDecimal(latitude), GeolocationService::shortestDecimal(longitude));
}

// Gives the fewest digits that read back as the same double, without an exponent. A whole number
// gains a decimal part: 40 becomes "40.0", while 40.4168 stays "40.4168".
QString GeolocationService::shortestDecimal(double value) {
  QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
  if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
  return text;
}

// Names and values are encoded one by one before joining, so a "&" inside an address cannot split
// the query: "a&b" is sent as "a%26b". fromEncoded then takes the bytes as already encoded.
QUrl GeolocationService::serviceUrl(const QString& path, const Query& query) {
  QByteArray encoded;
  for (const auto& [name, value] : query) {
    if (!encoded.isEmpty()) encoded += '&';
    encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  QByteArray address = AppConfig::instance().mapsUrl().toUtf8() + path.toUtf8();
  if (!encoded.isEmpty()) address += '?' + encoded;
  return QUrl::fromEncoded(address, QUrl::StrictMode);
}

// Makes an address fit for messages: the key's value is replaced and any user info dropped. The
// masked key moves to the end, so "?key=abc&address=x" is shown as "?address=x&key=***".
QString GeolocationService::redacted(const QUrl& url) {
  QUrlQuery query(url);
  if (query.hasQueryItem(QStringLiteral("key"))) {
    query.removeAllQueryItems(QStringLiteral("key"));
    query.addQueryItem(QStringLiteral("key"), QStringLiteral("***"));
  }
  QUrl shown(url);
  shown.setQuery(query);
  shown.setUserInfo(QString());
  return shown.toString();
}

QCoro::Task<Json> GeolocationService::geocodeAddress(QString address) {
  const Query query{{QStringLiteral("key"), AppConfig::instance().mapsKey()}, {QStringLiteral("address"), address}};
  const Json answer = co_await getServiceJson(serviceUrl(QStringLiteral("/maps/api/geocode/json"), query));
  // Takes the first entry of "results" whole; the selector returns it unchanged.
  const Json& result = jsonread::first(answer, "results", [](const Json& r) -> const Json& { return r; });
  co_return result;
}

// Coordinates travel as the address text: 40.5 and -3 are sent as "40.5,-3.0". The task of
// geocodeAddress is handed on directly.
QCoro::Task<Json> GeolocationService::geocodeLatLng(double lat, double lng) {
  return geocodeAddress(shortestDecimal(lat) + QLatin1Char(',') + shortestDecimal(lng));
}

QCoro::Task<std::optional<PlaceLocation>> GeolocationService::getAddressDetails(QString placeId) {
  const Query query{{QStringLiteral("key"), AppConfig::instance().mapsKey()}, {QStringLiteral("place_id"), placeId}};
  const Json answer = co_await getServiceJson(serviceUrl(kPlaceBase + QStringLiteral("details/json"), query));
  const Json& result = jsonread::object(answer, "result");
  const Json& geometry = jsonread::object(result, "geometry");
  const Json* location = jsonread::optionalObject(geometry, "location");
  // A geometry without a location is an ordinary "not found"; a location must have both numbers.
  if (!location) co_return std::nullopt;
  co_return PlaceLocation{jsonread::requiredDecimal(*location, "lat"), jsonread::requiredDecimal(*location, "lng")};
}

QCoro::Task<std::optional<PlaceLocation>> GeolocationService::getLatLongDireccion(QString placeId) {
  co_return co_await getAddressDetails(std::move(placeId));
}

// Suggestions for a typed text, limited by strictbounds to 10000 metres around the position stored
// in the preferences, not one read from the device now.
QCoro::Task<QList<LocationResultsModel>> GeolocationService::getLocations(QString text) {
  const QString lat = prefs().getLatitud();
  const QString lng = prefs().getLongitud();
  const Query query{{QStringLiteral("input"), text},
                    {QStringLiteral("location"), lat + QLatin1Char(',') + lng},
                    {QStringLiteral("radius"), QStringLiteral("10000")},
                    {QStringLiteral("strictbounds"), QStringLiteral("true")},
                    {QStringLiteral("language"), QStringLiteral("pt_ES")},
                    {QStringLiteral("key"), AppConfig::instance().mapsKey()}};
  const Json answer = co_await getServiceJson(serviceUrl(kPlaceBase + QStringLiteral("autocomplete/json"), query));
  co_return jsonread::list(answer, "predictions", &LocationResultsModel::fromJson);
}

QCoro::Task<QList<LocationResultsModel>> GeolocationService::getLocationFromGoogleMapsUrl(QString link) {
  try {
    QString current = link;
    {
      // One manager serves the whole chain, and this block lets it go before the lookups, which
      // make their own.
      Manager manager = newManager();
      // At most kMaxRedirects redirects are followed. The target of the last one allowed is kept
      // in current without being requested.
      for (int hops = 0; hops < kMaxRedirects;) {
        const Hop hop = co_await headersOf(manager.get(), followable(current));
        if (hop.status < 300 || hop.status > 399) break;
        ++hops;
        // A redirect that names no target ends the chain, and the address reached so far is
        // searched.
        if (!hop.hasLocation) break;
        current = QString::fromUtf8(hop.location);  // as sent: not resolved against the last address
      }
    }

    // Tried in this order, from the most exact. In
    // "/place/Plaza+Mayor/@40.41,-3.70,17z/data=!1sChIabc!8m2" they capture "ChIabc", then
    // "Plaza+Mayor", then 40.41 and -3.70. Coordinates need a decimal part: "@40,-3" does not
    // match.
    static const QRegularExpression placeIdPattern(QStringLiteral("!1s(ChI[^?!]+)"));
    static const QRegularExpression placeNamePattern(QStringLiteral("/place/([^/]+)"));
    static const QRegularExpression coordinatesPattern(QStringLiteral("@(-?\\d+\\.\\d+),(-?\\d+\\.\\d+)"));

    if (const auto m = placeIdPattern.match(current); m.hasMatch()) {
      // The place's own id is kept, so that choosing the result looks up this very place;
      // its texts come from the address at its coordinates.
      const QString placeId = m.captured(1);
      const std::optional<PlaceLocation> location = co_await getAddressDetails(placeId);
      // Only a place without a location falls through to the name and the coordinates; an
      // exception in the lookup goes to the catch below instead.
      if (location) {
        const Json result = co_await geocodeLatLng(location->lat, location->lng);
        LocationResultsModel model = fromGeocoding(result);
        model.placeId = placeId;
        co_return QList<LocationResultsModel>{model};
      }
    }
    if (const auto m = placeNamePattern.match(current); m.hasMatch()) {
      QString name = m.captured(1);
      // Plus signs become spaces before the percent codes are decoded, so an encoded plus
      // survives: "A+%2B+B" becomes "A + B". The other order would lose it.
      name.replace(QLatin1Char('+'), QLatin1Char(' '));
      name = QUrl::fromPercentEncoding(name.toUtf8());
      const Json result = co_await geocodeAddress(name);
      co_return QList<LocationResultsModel>{fromGeocoding(result)};
    }
    if (const auto m = coordinatesPattern.match(current); m.hasMatch()) {
      const Json result = co_await geocodeLatLng(m.captured(1).toDouble(), m.captured(2).toDouble());
      co_return QList<LocationResultsModel>{fromGeocoding(result)};
    }
    co_return QList<LocationResultsModel>{};
  } catch (const std::exception& e) {
    // A failed request, a refused address and an unreadable reply all end as the empty list, the
    // same result as a link with no place in it.
    debugPrint(QStringLiteral("Error en el seguimiento de redirección: ") + QString::fromUtf8(e.what()));
  }
  co_return QList<LocationResultsModel>{};
}

// A request goes out only if the first status is not "granted" and the second is not "denied".
QCoro::Task<> GeolocationService::askPermission() {
  const QString first = co_await permissionStatus();
  if (first == QLatin1String("granted")) co_return;
  const QString again = co_await permissionStatus();
  if (again == QLatin1String("denied")) co_return;  // not asked again from here
  // The answer is not used: the position read that follows tells.
  co_await async::invokeChannel(QString::fromLatin1(channels::kPermissions), QStringLiteral("requestPermission"),
                                locationPermission());
}

QCoro::Task<DevicePosition> GeolocationService::getMyLatLong() {
  bool permissionStep = true;
  try {
    co_await askPermission();
  } catch (const std::exception&) {
    permissionStep = false;
  }
  // An exception in the permission step ends here without a reading. A refusal does not throw by
  // itself, so the position is still asked for after it.
  if (!permissionStep) co_return DevicePosition::zero();

  const QString geolocation = QString::fromLatin1(channels::kGeolocation);
  QVariantMap args;
  args.insert(QStringLiteral("timeLimitMs"), kPositionTimeLimitMs);
  args.insert(QStringLiteral("accuracy"), QStringLiteral("high"));
  // The limit is given to the channel and also kept here, so a channel that ignores it cannot hold
  // the caller longer.
  const std::optional<QVariant> current =
      co_await channelWithin(geolocation, QStringLiteral("getCurrentPosition"), args, kPositionTimeLimitMs);
  std::optional<DevicePosition> position = readPosition(current);
  // Reached when the current reading failed, came too late or lacked a coordinate.
  if (!position) {
    std::optional<QVariant> last;
    try {
      last = co_await async::invokeChannel(geolocation, QStringLiteral("getLastKnownPosition"));
    } catch (const std::exception&) {
    }
    position = readPosition(last);
  }
  const DevicePosition answer = position.value_or(DevicePosition::zero());
  debugPrint(answer.toString());
  co_return answer;
}
