// One menu category (the backend's menu header).
#pragma once

#include <QString>

struct RestaurantMenuModel {
  qint64 id = 0;
  QString name;
  QString description;
  QString created;           // as the backend writes it
  qint64 restaurantId = 0;   // restaurant_id
  QString image;
  qint64 active = 0;         // 1: switched on
  qint64 hasMenuItem = 0;    // has_menu_item: 1 when the category holds items
  qint64 index = 0;          // place in the restaurant's order of categories

  bool operator==(const RestaurantMenuModel&) const = default;
};
