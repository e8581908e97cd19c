/*
 * Builds a coupon model from one JSON object. The object check runs first, before members are
 * looked up by key, and the model is returned by value.
 */
#include "data/models/restaurant_coupons_model_impl.h"

using namespace jsonread;

RestaurantCouponsModel RestaurantCouponsModelImpl::fromJson(const Json& json) {
  requireObject(json, "coupon");
  RestaurantCouponsModel m;
  m.id = integer(json, "id");
  m.restaurantId = integer(json, "restaurant_id");
  m.couponCode = text(json, "coupon_code");
  m.discount = integer(json, "discount");
  m.expireDate = text(json, "expire_date");
  m.type = text(json, "type");
  m.limitUsers = integer(json, "limit_users");
  m.visible = integer(json, "visible");
  return m;
}
