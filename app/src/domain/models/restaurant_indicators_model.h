// The day's or the overall figures of a restaurant. Counts, rating and incomes are texts as
// the backend sent them; incomes are rounded to whole pesos.
#pragma once

#include <QString>

struct RestaurantIndicatorsModel {
  qint64 restaurantId = 0;  // the id of the request
  QString todaytrips = QStringLiteral("0");
  QString totaltrips = QStringLiteral("0");
  QString averagerating = QStringLiteral("0");
  QString todayincome = QStringLiteral("0");
  QString totalincome = QStringLiteral("0");

  bool operator==(const RestaurantIndicatorsModel&) const = default;
};
