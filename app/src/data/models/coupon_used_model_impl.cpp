/*
 * Builds the record of a coupon used on an order, linking both by id.
 */
#include "data/models/coupon_used_model_impl.h"

using namespace jsonread;

CouponUsedModel CouponUsedModelImpl::fromJson(const Json& json) {
  requireObject(json, "coupon use");
  CouponUsedModel m;
  m.orderId = integer(json, "order_id");
  m.couponId = integer(json, "coupon_id");
  m.created = text(json, "created");
  return m;
}
