/*
 * Declares the static reader that turns one location object into a RestaurantLocationModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_location_model.h"

struct RestaurantLocationModelImpl : RestaurantLocationModel {
  static RestaurantLocationModel fromJson(const jsonread::Json& json);
};
