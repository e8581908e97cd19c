#pragma once

#include "core/json/json_reader.h"
#include "domain/models/restaurant_indicators_model.h"

struct RestaurantIndicatorsModelImpl : RestaurantIndicatorsModel {
  // Reads from the reply's "data"; the id is the requested one, not read from the reply.
  static RestaurantIndicatorsModel fromJson(qint64 restaurantId, const jsonread::Json& reply);
};
