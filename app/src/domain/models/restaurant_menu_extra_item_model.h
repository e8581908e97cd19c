// One extra item of an extra section (a sauce, a topping, a size).
#pragma once

#include <QString>

struct RestaurantMenuExtraItemModel {
  qint64 sectionid = 0;
  qint64 id = 0;
  QString name;
  double price = 0.0;  // extra charge in pesos
  qint64 active = 1;   // an extra item without "active" is switched on

  bool operator==(const RestaurantMenuExtraItemModel&) const = default;
};
