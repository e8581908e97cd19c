// The position source shared by the geolocation and permissions plugins.
//
// The system's source is Qt's default one on Linux and the Location API's service on Windows
// (location_source_unix.cpp, location_source_win.cpp). RESTAURANT_NMEA_FILE, when set, names an
// NMEA log that Qt's NMEA reader replays instead: for machines without a positioning service
// (tests, CI, demos). A log that cannot be read means there is no source at all.
#pragma once

#include <QCoreApplication>
#include <QGeoPositionInfoSource>
#include <QObject>
#include <QThread>

#include <functional>

namespace location {

// A new source (owned by parent), or null when none can be made.
QGeoPositionInfoSource* createSource(QObject* parent);

// What the system says of the program's access to the position, where it says anything.
enum class Access { Unknown, Allowed, Denied };

struct SourceState {
  bool exists = false;   // a source can be made
  bool enabled = false;  // and it offers some positioning method
  Access access = Access::Unknown;
};

// What a source made of Qt's says of itself (a null source: none exists). Deletes the source.
SourceState stateOf(QGeoPositionInfoSource* source);

// May ask the system service synchronously: call it off the UI thread (see runOffUiThread).
SourceState sourceState();

// Asks the system to let the program read the position (it may put the question to the user
// and wait for the answer), then reads the state again. Off the UI thread too.
SourceState requestAccess();

// Process-wide record of the system refusing access, shared by both plugin libraries.
void setAccessDenied(bool denied);
bool accessDenied();

// Runs work on a short-lived thread and hands its answer to done on the UI thread.
template <typename T>
void runOffUiThread(std::function<T()> work, std::function<void(T)> done) {
  QThread* thread = QThread::create([work = std::move(work), done = std::move(done)] {
    T value = work();
    if (auto* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [done, value] { done(value); }, Qt::QueuedConnection);
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

namespace platform {
// One file a platform.
QGeoPositionInfoSource* createSystemSource(QObject* parent);
SourceState systemState();
SourceState requestSystemAccess();
}  // namespace platform

}  // namespace location
