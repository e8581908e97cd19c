// When one menu category is available. Times are "hh:mm:ss" texts.
#pragma once

#include <QString>

struct RestaurantMenuSchedulesModel {
  qint64 id = 0;
  qint64 restaurantId = 0;      // restaurant_id
  qint64 restaurantMenuId = 0;  // restaurant_menu_id: the category
  QString day;                  // weekday name without accents; empty: every day of the week
  QString avaibleAt;            // avaible_at (the backend's spelling)
  QString avaibleTo;            // avaible_to
  qint64 active = 0;            // 1: switched on

  bool operator==(const RestaurantMenuSchedulesModel&) const = default;
};
