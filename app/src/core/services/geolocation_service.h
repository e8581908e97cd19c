// The maps web services (geocoding, place autocomplete, place details), the resolver of
// pasted map links, and the device position with the location-permission step.
//
// The web service wants its key in the query. So that the key goes nowhere else:
// - it is added only to requests for the maps host of the settings, never to a pasted link;
// - those requests never follow a redirect (a redirect would carry the query elsewhere);
// - no address that holds it is printed or put into an error message (see redacted()), and
//   nothing here is cached.
// A pasted link is followed by hand, over http and https only, at most 10 redirects.
#pragma once

#include "core/json/json_reader.h"
#include "core/models/location_results_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

// A request of the maps web service or of the link resolver got no usable answer. The text
// never holds the key.
class MapsServiceError : public std::runtime_error {
 public:
  explicit MapsServiceError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// A place's coordinates: "result" -> "geometry" -> "location" of the place details.
struct PlaceLocation {
  double lat = 0;
  double lng = 0;
};

// A device position as the platform gives it. zero() stands for "no position".
struct DevicePosition {
  double latitude = 0;
  double longitude = 0;
  QDateTime timestamp;
  double accuracy = 0;
  double altitude = 0;
  double altitudeAccuracy = 0;
  double heading = 0;
  double headingAccuracy = 0;
  double speed = 0;
  double speedAccuracy = 0;
  std::optional<int> floor;
  bool isMocked = false;

  static DevicePosition zero();
  QString toString() const;
};

class GeolocationService {
 public:
  using Query = QList<QPair<QString, QString>>;

  // The first element of the answer's "results" (throws when there is none).
  static QCoro::Task<jsonread::Json> geocodeAddress(QString address);
  // The same for a point, asked as "lat,lng" in shortest decimals.
  static QCoro::Task<jsonread::Json> geocodeLatLng(double lat, double lng);
  // The place's location; nothing when the answer's geometry has no "location".
  static QCoro::Task<std::optional<PlaceLocation>> getAddressDetails(QString placeId);
  QCoro::Task<std::optional<PlaceLocation>> getLatLongDireccion(QString placeId);
  // Place autocomplete around the restaurant's stored position.
  static QCoro::Task<QList<LocationResultsModel>> getLocations(QString text);
  // Never fails: an address it cannot resolve gives the empty list.
  static QCoro::Task<QList<LocationResultsModel>> getLocationFromGoogleMapsUrl(QString link);
  // Never fails: the current position within 3 s, else the last known one, else zero().
  static QCoro::Task<DevicePosition> getMyLatLong();
  static QCoro::Task<> askPermission();

  // The maps host of the settings, the path and the query, each value percent-encoded as a
  // query component, in the order given.
  static QUrl serviceUrl(const QString& path, const Query& query);
  // An address fit for a message: the value of "key" replaced by "***".
  static QString redacted(const QUrl& url);
  // The shortest decimal text that reads back as the same number, always with a point.
  static QString shortestDecimal(double value);

  static constexpr int kMaxRedirects = 10;
  static constexpr int kPositionTimeLimitMs = 3000;
  // A web-service request or a link hop that has not finished by then counts as failed.
  static constexpr int kRequestTimeLimitMs = 20000;
};
