/*
 * Declares the static reader that turns JSON into a CouponUsedModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/coupon_used_model.h"

struct CouponUsedModelImpl : CouponUsedModel {
  static CouponUsedModel fromJson(const jsonread::Json& json);
};
