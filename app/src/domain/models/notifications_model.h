// A platform notification (higher ids are newer).
#pragma once

#include <QString>

struct NotificationsModel {
  qint64 id = 0;
  qint64 taxId = 0;         // tax_id: city id
  qint64 userId = 0;        // user_id: addressed user
  QString title;
  QString body;
  qint64 isUser = 0;        // 1: addressed to customers
  qint64 isRider = 0;       // 1: addressed to couriers
  qint64 isRestaurant = 0;  // 1: addressed to restaurants
  QString created;
  QString tag;              // the order-ready notice uses "dashboard"

  bool operator==(const NotificationsModel&) const = default;
};
