// The position source shared by the geolocation and permissions plugins.
//
// RESTAURANT_NMEA_FILE, when set, names an NMEA log that Qt's NMEA reader replays instead of
// the system's source: for machines without a positioning service (tests, CI, demos). A log
// that cannot be read means there is no source at all.
#pragma once

#include <QGeoPositionInfoSource>
#include <QObject>

#include <functional>

namespace location {

// A new source (owned by parent), or null when none can be made.
QGeoPositionInfoSource* createSource(QObject* parent);

// Whether a source exists and offers some positioning method. May ask the system service
// synchronously: call it off the UI thread (see runOffUiThread).
bool serviceEnabled();

// Process-wide record of the system refusing access, shared by both plugin libraries.
void setAccessDenied(bool denied);
bool accessDenied();

// Runs work on a short-lived thread and hands its answer to done on the UI thread.
void runOffUiThread(std::function<bool()> work, std::function<void(bool)> done);

}  // namespace location
