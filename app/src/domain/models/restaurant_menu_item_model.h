// One item of a menu category, as the category's item list gives it.
#pragma once

#include <QString>

struct RestaurantMenuItemModel {
  qint64 menuid = 0;       // the item's category
  QString menu;            // the category's name
  qint64 itemid = 0;
  QString name;
  QString description;
  double price = 0.0;      // pesos
  QString image;           // path of the item's photo
  qint64 active = 0;       // 1: switched on
  qint64 outOfOrder = 0;   // out_of_order, as the backend sets it

  bool operator==(const RestaurantMenuItemModel&) const = default;
};
