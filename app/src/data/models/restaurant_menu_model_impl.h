/*
 * Declares the static reader that builds one menu category from its object.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_menu_model.h"

struct RestaurantMenuModelImpl : RestaurantMenuModel {
  static RestaurantMenuModel fromJson(const jsonread::Json& json);
};
