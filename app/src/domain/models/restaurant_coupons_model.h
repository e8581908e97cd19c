// A discount coupon of the restaurant.
#pragma once

#include <QString>

struct RestaurantCouponsModel {
  qint64 id = 0;
  qint64 restaurantId = 0;  // restaurant_id
  QString couponCode;       // coupon_code: what customers type
  qint64 discount = 0;      // per cent
  QString expireDate;       // expire_date, as the backend writes it
  QString type;             // this application always sends "Ambos"
  qint64 limitUsers = 0;    // limit_users: how many uses it allows
  qint64 visible = 0;       // 1 public, 0 private

  bool operator==(const RestaurantCouponsModel&) const = default;
};
