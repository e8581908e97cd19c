/*
 * Declares the static reader that builds one opening hours entry.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_timing_model.h"

struct RestaurantTimingModelImpl : RestaurantTimingModel {
  static RestaurantTimingModel fromJson(const jsonread::Json& json);
};
