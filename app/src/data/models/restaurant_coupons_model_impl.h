/*
 * Declares the static reader that turns one coupon object into a RestaurantCouponsModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_coupons_model.h"

struct RestaurantCouponsModelImpl : RestaurantCouponsModel {
  static RestaurantCouponsModel fromJson(const jsonread::Json& json);
};
