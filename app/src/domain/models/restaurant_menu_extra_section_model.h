// One extra section of a menu item, with its extra items.
#pragma once

#include "domain/models/restaurant_menu_extra_item_model.h"

#include <QList>
#include <QString>

struct RestaurantMenuExtraSectionModel {
  qint64 id = 0;
  QString name;
  QString description;
  qint64 restaurantId = 0;  // restaurant_id
  qint64 required = 0;      // 1: the customer must choose from it
  qint64 active = 0;        // 1: switched on (a section without "active" is off)
  QList<RestaurantMenuExtraItemModel> items;

  bool operator==(const RestaurantMenuExtraSectionModel&) const = default;
};
