// The device position on the channel "restaurant/geolocation", over Qt Positioning.
//
//   isLocationServiceEnabled -> bool: a position source exists and offers a positioning method
//   getCurrentPosition {timeLimitMs?: int > 0 (3000), accuracy?: "low"|"medium"|"high"|"best"}
//       -> {latitude, longitude, accuracy, altitude, heading, speed, timestamp}; degrees,
//          metres, metres per second, milliseconds since the epoch; a value the source does not
//          know is 0 (a missing time is the current time). "high" and "best" ask for satellite positioning, the others for any method.
//   getLastKnownPosition -> the same map, or null: the last position this plugin answered, else
//          the one the system source remembers
// Errors of getCurrentPosition: "timeout" (no position within the time limit), "unavailable"
// (no source, or the source failed or refused access), "invalid_args".
//
// Each request uses a source of its own, deleted once it has answered. A refusal of access is
// recorded for the permissions plugin (see common/location_source.h, also for
// RESTAURANT_NMEA_FILE).
#include "plugins/native_plugins.h"

#include "common/location_source.h"
#include "common/plugin_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGeoPositionInfo>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

using plugin_support::argumentsOf;
using plugin_support::invalidArguments;

constexpr int kDefaultTimeLimitMs = 3000;
// Beyond the source's own limit, in case a backend never reports its timeout.
constexpr int kGuardMarginMs = 1000;

QGeoPositionInfo lastPosition;

double known(double value) { return std::isnan(value) ? 0.0 : value; }

double attribute(const QGeoPositionInfo& info, QGeoPositionInfo::Attribute a) {
  return info.hasAttribute(a) ? known(info.attribute(a)) : 0.0;
}

QVariantMap toMap(const QGeoPositionInfo& info) {
  const QGeoCoordinate c = info.coordinate();
  QVariantMap map;
  map.insert(QStringLiteral("latitude"), c.latitude());
  map.insert(QStringLiteral("longitude"), c.longitude());
  map.insert(QStringLiteral("accuracy"), attribute(info, QGeoPositionInfo::HorizontalAccuracy));
  map.insert(QStringLiteral("altitude"), c.type() == QGeoCoordinate::Coordinate3D ? known(c.altitude()) : 0.0);
  map.insert(QStringLiteral("heading"), attribute(info, QGeoPositionInfo::Direction));
  map.insert(QStringLiteral("speed"), attribute(info, QGeoPositionInfo::GroundSpeed));
  map.insert(QStringLiteral("timestamp"), info.timestamp().isValid() ? info.timestamp().toMSecsSinceEpoch()
                                                                     : QDateTime::currentMSecsSinceEpoch());
  return map;
}

void getCurrentPosition(const QVariantMap& args, std::shared_ptr<engine::MethodResult> result) {
  int timeLimit = kDefaultTimeLimitMs;
  const QVariant limit = args.value(QStringLiteral("timeLimitMs"));
  if (limit.isValid() && !limit.isNull()) {
    if (!plugin_support::isInteger(limit) || limit.toLongLong() <= 0 || limit.toLongLong() > 600000) {
      invalidArguments(*result, QStringLiteral("timeLimitMs debe ser un entero positivo"));
      return;
    }
    timeLimit = limit.toInt();
  }
  const auto accuracy = plugin_support::textArgument(args, QStringLiteral("accuracy"));
  if (!accuracy) {
    invalidArguments(*result, QStringLiteral("accuracy debe ser un texto"));
    return;
  }

  QGeoPositionInfoSource* source = location::createSource(QCoreApplication::instance());
  if (!source) {
    result->error(QStringLiteral("unavailable"), QStringLiteral("no hay fuente de ubicación"));
    return;
  }
  const bool precise = *accuracy == QLatin1String("high") || *accuracy == QLatin1String("best");
  source->setPreferredPositioningMethods(precise ? QGeoPositionInfoSource::SatellitePositioningMethods
                                                 : QGeoPositionInfoSource::AllPositioningMethods);

  // Whatever comes first answers; the source then goes.
  const QPointer<QGeoPositionInfoSource> watched = source;
  auto finish = [watched, result](const std::function<void(engine::MethodResult&)>& answer) {
    if (result->answered()) return;
    answer(*result);
    if (watched) {
      watched->disconnect();
      watched->deleteLater();
    }
  };
  QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source,
                   [finish](const QGeoPositionInfo& info) {
                     if (!info.isValid()) return;
                     lastPosition = info;
                     location::setAccessDenied(false);
                     finish([&](engine::MethodResult& r) { r.success(toMap(info)); });
                   });
  QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, source,
                   [finish](QGeoPositionInfoSource::Error error) {
                     switch (error) {
                       case QGeoPositionInfoSource::UpdateTimeoutError:
                         finish([](engine::MethodResult& r) {
                           r.error(QStringLiteral("timeout"), QStringLiteral("la ubicación no llegó a tiempo"));
                         });
                         break;
                       case QGeoPositionInfoSource::AccessError:
                         location::setAccessDenied(true);
                         finish([](engine::MethodResult& r) {
                           r.error(QStringLiteral("unavailable"), QStringLiteral("el sistema negó el acceso a la ubicación"));
                         });
                         break;
                       case QGeoPositionInfoSource::NoError:
                         break;
                       default:
                         finish([](engine::MethodResult& r) {
                           r.error(QStringLiteral("unavailable"), QStringLiteral("la fuente de ubicación falló"));
                         });
                         break;
                     }
                   });
  QTimer::singleShot(timeLimit + kGuardMarginMs, source, [finish] {
    finish([](engine::MethodResult& r) {
      r.error(QStringLiteral("timeout"), QStringLiteral("la ubicación no llegó a tiempo"));
    });
  });
  // A source may answer inside this call.
  source->requestUpdate(timeLimit);
}

void getLastKnownPosition(engine::MethodResult& result) {
  if (lastPosition.isValid()) {
    result.success(toMap(lastPosition));
    return;
  }
  QGeoPositionInfoSource* source = location::createSource(nullptr);
  const QGeoPositionInfo remembered = source ? source->lastKnownPosition() : QGeoPositionInfo();
  delete source;
  result.success(remembered.isValid() ? QVariant(toMap(remembered)) : QVariant());
}

void handle(const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
  if (call.method == QLatin1String("isLocationServiceEnabled")) {
    location::runOffUiThread<location::SourceState>(
        &location::sourceState, [result](location::SourceState state) { result->success(state.enabled); });
  } else if (call.method == QLatin1String("getCurrentPosition")) {
    getCurrentPosition(argumentsOf(call), std::move(result));
  } else if (call.method == QLatin1String("getLastKnownPosition")) {
    getLastKnownPosition(*result);
  } else {
    result->notImplemented();
  }
}

}  // namespace

extern "C" void GeolocationPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/geolocation", &handle);
}
