// One use of a coupon by an order.
#pragma once

#include <QString>

struct CouponUsedModel {
  qint64 orderId = 0;   // order_id
  qint64 couponId = 0;  // coupon_id
  QString created;      // when it was used, as the backend writes it

  bool operator==(const CouponUsedModel&) const = default;
};
