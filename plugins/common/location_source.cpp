#include "common/location_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QNmeaPositionInfoSource>

#include <memory>

namespace location {

namespace {
// A property of the application object: both plugin libraries see the same value.
constexpr char kAccessDeniedProperty[] = "restaurant.location.accessDenied";

QString nmeaFile() { return qEnvironmentVariable("RESTAURANT_NMEA_FILE"); }

}  // namespace

SourceState stateOf(QGeoPositionInfoSource* source) {
  if (!source) return {};
  SourceState state;
  state.exists = true;
  state.enabled = source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
  delete source;
  return state;
}

QGeoPositionInfoSource* createSource(QObject* parent) {
  const QString nmea = nmeaFile();
  if (nmea.isEmpty()) return platform::createSystemSource(parent);
  // Qt's own NMEA reader replaying the log at its recorded pace, without the plugin loader
  // (which hides the "nmea" plugin from programs run under Qt Test).
  auto file = std::make_unique<QFile>(nmea);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
  file->setParent(source);
  source->setDevice(file.release());
  return source;
}

SourceState sourceState() { return nmeaFile().isEmpty() ? platform::systemState() : stateOf(createSource(nullptr)); }

SourceState requestAccess() { return nmeaFile().isEmpty() ? platform::requestSystemAccess() : stateOf(createSource(nullptr)); }

void setAccessDenied(bool denied) {
  if (auto* app = QCoreApplication::instance()) app->setProperty(kAccessDeniedProperty, denied);
}

bool accessDenied() {
  auto* app = QCoreApplication::instance();
  return app && app->property(kAccessDeniedProperty).toBool();
}

}  // namespace location
