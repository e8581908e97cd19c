// The opening hours of one weekday. A day whose name begins with "_" ("_Lunes") is a day
// off; the callers strip the mark.
#pragma once

#include <QString>

struct RestaurantTimingModel {
  QString day;
  QString opening_time;
  QString closing_time;
  qint64 restaurant_id = 0;

  bool operator==(const RestaurantTimingModel&) const = default;
};
