/*
 * Declares the static reader that yields one extra section with its items filled in.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_menu_extra_section_model.h"

struct RestaurantMenuExtraSectionModelImpl : RestaurantMenuExtraSectionModel {
  static RestaurantMenuExtraSectionModel fromJson(const jsonread::Json& json);
};
