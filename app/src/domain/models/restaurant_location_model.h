// The restaurant's own position on the map.
#pragma once

#include <QString>

struct RestaurantLocationModel {
  qint64 restaurantId = 0;  // restaurant_id
  double lat = 0.0;
  double lng = 0.0;         // "long"
  QString city;
  QString state;
  QString country;
  QString street;
  qint64 zip = 0;

  bool operator==(const RestaurantLocationModel&) const = default;
};
