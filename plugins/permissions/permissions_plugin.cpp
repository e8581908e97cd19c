// Permissions on the channel "restaurant/permissions". Qt has no permission interface here, so
// the desktop rule is ours:
//
//   checkPermission   {permission: "location"} -> "granted" | "denied" | "permanentlyDenied"
//   requestPermission {permission: "location"} -> the same
//
// Location access is "granted" when a position source can be created and the system has not
// refused it access. No source at all is "denied". A refusal (what the system says of access
// where it says it, as Windows does; else the source's access error, seen here or by the
// geolocation plugin) is "permanentlyDenied": the program cannot ask again, the user changes it
// in the system's settings. A request first asks the system for access where it has a question
// of its own (Windows), then asks the source for one position so that the system can ask the
// user (not while the service is off); a position clears an earlier refusal, a timeout or
// another failure leaves the answer to the rule above.
// Errors: "invalid_args" (permission missing), "unknown_permission" (not "location").
#include "plugins/native_plugins.h"

#include "common/location_source.h"
#include "common/plugin_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

using plugin_support::argumentsOf;

// Long enough for the system to show its own question.
constexpr int kRequestTimeLimitMs = 5000;
constexpr int kGuardMarginMs = 1000;

QString status(bool sourceExists) {
  if (!sourceExists) return QStringLiteral("denied");
  return location::accessDenied() ? QStringLiteral("permanentlyDenied") : QStringLiteral("granted");
}

// What the system says of access is the record from now on.
void record(const location::SourceState& state) {
  if (state.access != location::Access::Unknown) location::setAccessDenied(state.access == location::Access::Denied);
}

// Asks the source for one position so that the system can put its question to the user.
void probe(std::shared_ptr<engine::MethodResult> result) {
  QGeoPositionInfoSource* source = location::createSource(QCoreApplication::instance());
  if (!source) {
    result->success(status(false));
    return;
  }
  const QPointer<QGeoPositionInfoSource> watched = source;
  auto finish = [watched, result] {
    if (result->answered()) return;
    result->success(status(true));
    if (watched) {
      watched->disconnect();
      watched->deleteLater();
    }
  };
  QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source,
                   [finish](const QGeoPositionInfo&) {
                     location::setAccessDenied(false);
                     finish();
                   });
  QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, source,
                   [finish](QGeoPositionInfoSource::Error error) {
                     if (error == QGeoPositionInfoSource::NoError) return;
                     if (error == QGeoPositionInfoSource::AccessError) location::setAccessDenied(true);
                     finish();
                   });
  QTimer::singleShot(kRequestTimeLimitMs + kGuardMarginMs, source, finish);
  source->requestUpdate(kRequestTimeLimitMs);
}

void handle(const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
  const bool check = call.method == QLatin1String("checkPermission");
  if (!check && call.method != QLatin1String("requestPermission")) {
    result->notImplemented();
    return;
  }
  const auto permission = plugin_support::textArgument(argumentsOf(call), QStringLiteral("permission"));
  if (!permission || permission->isEmpty()) {
    plugin_support::invalidArguments(*result, QStringLiteral("falta el permiso"));
    return;
  }
  if (*permission != QLatin1String("location")) {
    result->error(QStringLiteral("unknown_permission"), QStringLiteral("permiso desconocido: %1").arg(*permission));
    return;
  }
  // Making a source and reading its methods may ask the system service synchronously.
  location::runOffUiThread<location::SourceState>(check ? &location::sourceState : &location::requestAccess,
                                                  [check, result](location::SourceState state) {
    record(state);
    // A source that offers no method (the service is off), or one refused, has nothing to ask.
    if (check || !state.enabled || state.access == location::Access::Denied)
      result->success(status(state.exists));
    else
      probe(result);
  });
}

}  // namespace

extern "C" void PermissionsPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/permissions", &handle);
}
