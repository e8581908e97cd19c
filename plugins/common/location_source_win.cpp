// The system's location service through the Win32 Location API (ILocation), which Windows 7 to
// 11 serve; Qt 6.4's own Windows source needs C++/WinRT, which mingw-w64 does not have.
//
// The lat/long report's status says whether the service is on and whether the program may read
// it: running or starting is on and allowed, access denied is on but refused (the user allows it
// in the system's settings), anything else is off. No service at all (the class cannot be made)
// is no source. A position is the service's latest lat/long report, read until one comes or the
// time is up; the program registers for reports meanwhile so that the service keeps them fresh.
#include "common/location_source.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QTimer>

#include <windows.h>
#include <locationapi.h>

#include <atomic>
#include <cmath>

namespace location::platform {

namespace {

// Qt's own sources answer a request without a limit within about this.
constexpr int kDefaultTimeoutMs = 3000;
constexpr int kPollMs = 100;

// COM for this thread for as long as the object lives: the UI thread has it already (apartment
// or not), the plugins' short-lived threads do not.
class ComScope {
 public:
  ComScope() : owned_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (owned_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool owned_;
};

ILocation* createLocation() {
  ILocation* location = nullptr;
  if (FAILED(CoCreateInstance(CLSID_Location, nullptr, CLSCTX_INPROC_SERVER, IID_ILocation,
                              reinterpret_cast<void**>(&location))))
    return nullptr;
  return location;
}

LOCATION_REPORT_STATUS statusOf(ILocation* location) {
  LOCATION_REPORT_STATUS status = REPORT_ERROR;
  if (FAILED(location->GetReportStatus(IID_ILatLongReport, &status))) return REPORT_ERROR;
  return status;
}

SourceState stateOf(ILocation* location) {
  SourceState state;
  if (!location) return state;
  state.exists = true;
  const LOCATION_REPORT_STATUS status = statusOf(location);
  state.enabled = status == REPORT_RUNNING || status == REPORT_INITIALIZING || status == REPORT_ACCESS_DENIED;
  if (state.enabled) state.access = status == REPORT_ACCESS_DENIED ? Access::Denied : Access::Allowed;
  return state;
}

QDateTime fromSystemTime(const SYSTEMTIME& t) {
  const QDate date(t.wYear, t.wMonth, t.wDay);
  const QTime time(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, Qt::UTC);
}

// The service's latest lat/long report, or an invalid position.
QGeoPositionInfo latestReport(ILocation* location) {
  ILocationReport* report = nullptr;
  if (FAILED(location->GetReport(IID_ILatLongReport, &report)) || !report) return {};
  ILatLongReport* latLong = nullptr;
  const HRESULT hr = report->QueryInterface(IID_ILatLongReport, reinterpret_cast<void**>(&latLong));
  report->Release();
  if (FAILED(hr) || !latLong) return {};
  QGeoPositionInfo info;
  double latitude = 0, longitude = 0;
  if (SUCCEEDED(latLong->GetLatitude(&latitude)) && SUCCEEDED(latLong->GetLongitude(&longitude))) {
    QGeoCoordinate coordinate(latitude, longitude);
    double altitude = 0;
    if (SUCCEEDED(latLong->GetAltitude(&altitude)) && std::isfinite(altitude)) coordinate.setAltitude(altitude);
    if (coordinate.isValid()) {
      SYSTEMTIME created{};
      const QDateTime stamp = SUCCEEDED(latLong->GetTimestamp(&created)) ? fromSystemTime(created) : QDateTime();
      info = QGeoPositionInfo(coordinate, stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc());
      double radius = 0;
      if (SUCCEEDED(latLong->GetErrorRadius(&radius)) && std::isfinite(radius) && radius >= 0)
        info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, radius);
      double altitudeError = 0;
      if (coordinate.type() == QGeoCoordinate::Coordinate3D && SUCCEEDED(latLong->GetAltitudeError(&altitudeError)) &&
          std::isfinite(altitudeError) && altitudeError >= 0)
        info.setAttribute(QGeoPositionInfo::VerticalAccuracy, altitudeError);
    }
  }
  latLong->Release();
  return info;
}

// Registered only so that the service keeps reports coming; they are read with GetReport, on
// the source's own thread, whichever thread the service calls this on.
class ReportListener final : public ILocationEvents {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILocationEvents)) {
      *out = static_cast<ILocationEvents*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE OnLocationChanged(REFIID, ILocationReport*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStatusChanged(REFIID, LOCATION_REPORT_STATUS) override { return S_OK; }

 private:
  std::atomic<ULONG> refs_{1};
};

class WindowsLocationSource final : public QGeoPositionInfoSource {
 public:
  WindowsLocationSource(ILocation* location, QObject* parent)
      : QGeoPositionInfoSource(parent), location_(location) {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { readReport(); });
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
      single_ = false;
      if (!updating_) stopReading();
      fail(UpdateTimeoutError);
    });
  }
  ~WindowsLocationSource() override {
    stopReading();
    location_->Release();
  }

  QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly) const override {
    if (fromSatellitePositioningMethodsOnly) return {};
    const QGeoPositionInfo latest = latestReport(location_);
    return latest.isValid() ? latest : last_;
  }
  PositioningMethods supportedPositioningMethods() const override {
    return stateOf(location_).enabled ? AllPositioningMethods : NoPositioningMethods;
  }
  int minimumUpdateInterval() const override { return kPollMs; }
  Error error() const override { return error_; }

  void startUpdates() override {
    updating_ = true;
    startReading();
  }
  void stopUpdates() override {
    updating_ = false;
    if (!single_) stopReading();
  }
  void requestUpdate(int timeout) override {
    if (timeout < 0) {
      fail(UpdateTimeoutError);
      return;
    }
    single_ = true;
    deadline_.start(timeout > 0 ? timeout : kDefaultTimeoutMs);
    startReading();
  }

 private:
  void fail(Error error) {
    error_ = error;
    emit errorOccurred(error);
  }

  void startReading() {
    error_ = NoError;
    if (!registered_) {
      if (!listener_) listener_ = new ReportListener;
      registered_ = SUCCEEDED(location_->RegisterForReport(listener_, IID_ILatLongReport, 0));
    }
    if (!poll_.isActive()) poll_.start();
    // The first look at once, from the loop: the answer never comes inside the request.
    QTimer::singleShot(0, this, [this] {
      if (poll_.isActive()) readReport();
    });
  }

  void stopReading() {
    poll_.stop();
    deadline_.stop();
    if (registered_) location_->UnregisterForReport(IID_ILatLongReport);
    registered_ = false;
    if (listener_) listener_->Release();
    listener_ = nullptr;
  }

  void readReport() {
    const LOCATION_REPORT_STATUS status = statusOf(location_);
    if (status != REPORT_RUNNING && status != REPORT_INITIALIZING) {
      single_ = updating_ = false;
      stopReading();
      fail(status == REPORT_ACCESS_DENIED ? AccessError : UnknownSourceError);
      return;
    }
    const QGeoPositionInfo info = latestReport(location_);
    // Updates answer a new report only.
    if (!info.isValid() || (!single_ && last_.isValid() && info.timestamp() == last_.timestamp() &&
                            info.coordinate() == last_.coordinate()))
      return;
    last_ = info;
    if (single_) {
      single_ = false;
      deadline_.stop();
      if (!updating_) stopReading();
    }
    emit positionUpdated(info);
  }

  ComScope com_;  // before location_ goes, after it came
  ILocation* location_;
  ReportListener* listener_ = nullptr;
  bool registered_ = false;
  bool updating_ = false;
  bool single_ = false;
  QTimer poll_;
  QTimer deadline_;
  QGeoPositionInfo last_;
  Error error_ = NoError;
};

}  // namespace

QGeoPositionInfoSource* createSystemSource(QObject* parent) {
  // COM for the making; the source keeps its own for its life.
  ComScope com;
  ILocation* location = createLocation();
  if (!location) return nullptr;
  return new WindowsLocationSource(location, parent);
}

SourceState systemState() {
  ComScope com;
  ILocation* location = createLocation();
  const SourceState state = stateOf(location);
  if (location) location->Release();
  return state;
}

SourceState requestSystemAccess() {
  ComScope com;
  ILocation* location = createLocation();
  if (!location) return {};
  // Windows puts its question to the user when it has one (a modal window of its own, on this
  // thread) and answers once it is answered; the status after it is the answer.
  IID types[] = {IID_ILatLongReport};
  location->RequestPermissions(nullptr, types, 1, TRUE);
  const SourceState state = stateOf(location);
  location->Release();
  return state;
}

}  // namespace location::platform
