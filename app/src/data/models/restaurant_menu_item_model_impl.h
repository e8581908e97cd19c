/*
 * Declares the static reader that turns one menu item object into a RestaurantMenuItemModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_menu_item_model.h"

struct RestaurantMenuItemModelImpl : RestaurantMenuItemModel {
  static RestaurantMenuItemModel fromJson(const jsonread::Json& json);
};
