/*
 * Declares the static reader for one extra item, which the section reader applies to "items".
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_menu_extra_item_model.h"

struct RestaurantMenuExtraItemModelImpl : RestaurantMenuExtraItemModel {
  static RestaurantMenuExtraItemModel fromJson(const jsonread::Json& json);
};
