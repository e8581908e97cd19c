// The restaurant's own position on a street map: the position the backend holds, a marker
// moved by holding the button on the map or to the device's position, and "Seleccionar
// ubicación", which stores the point in the backend and, once the backend took it, as the
// restaurant's position of this computer.
#pragma once

#include "domain/models/restaurant_location_model.h"
#include "presentation/framework/navigator.h"
#include "presentation/widgets/map_tiles.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QToolButton;
class RasterMapView;
class ReadView;
class RestaurantLocationProvider;
class UserPreferencesRepositoryImpl;

class RestaurantPickLocationWindowsPage : public QWidget {
  Q_OBJECT
 public:
  explicit RestaurantPickLocationWindowsPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  RestaurantPickLocationWindowsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantLocationProvider> provider,
                                    QWidget* parent = nullptr);

  ReadView* readView() const { return read_; }
  RasterMapView* map() const { return map_; }
  std::optional<LatLng> selectedPoint() const { return selected_; }
  std::optional<RestaurantLocationModel> location() const { return location_; }
  QToolButton* resetButton() const { return reset_; }

  // Places the marker (a long press on the map, the buttons, the first marker).
  void addMarker(double latitude, double longitude);
  QCoro::Task<> currentLocation();
  void resetLocation();
  void storeLocation();
  QCoro::Task<> seleccionar();

  static constexpr double kZoom = 18;

 private:
  QWidget* createBody(const RestaurantLocationModel& location);
  QPixmap markerPicture() const;
  void placeFirstMarker();
  void showLocation(const RestaurantLocationModel& location);
  void updateButtons();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<RestaurantLocationProvider> provider_;
  ReadView* read_;
  std::optional<RestaurantLocationModel> location_;
  std::optional<LatLng> selected_;
  RasterMapView* map_ = nullptr;
  QToolButton* current_ = nullptr;
  QToolButton* reset_ = nullptr;
  QToolButton* store_ = nullptr;
  QPushButton* select_ = nullptr;
  bool firstMarkerDone_ = false;
  bool saving_ = false;
  OpenRoute waitDialog_;
};

// The same page for the route of the platforms that have a native map view. The desktop has
// none, so it gets the street map above.
class RestaurantPickLocationPage : public RestaurantPickLocationWindowsPage {
  Q_OBJECT
 public:
  explicit RestaurantPickLocationPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
};
