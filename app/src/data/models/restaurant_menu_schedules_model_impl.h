/*
 * Declares the static reader that turns one menu schedule object into a
 * RestaurantMenuSchedulesModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_menu_schedules_model.h"

struct RestaurantMenuSchedulesModelImpl : RestaurantMenuSchedulesModel {
  static RestaurantMenuSchedulesModel fromJson(const jsonread::Json& json);
};
