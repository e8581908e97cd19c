#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_user_model.h"

struct RestaurantUserModelImpl : RestaurantUserModel {
  // Reads every field from the reply's "data", which must be an object.
  static RestaurantUserModel fromJson(const jsonread::Json& reply);
};
