/*
 * Builds one day's opening hours from a JSON object; the times are taken as text and not parsed or
 * compared here.
 */
#include "data/models/restaurant_timing_model_impl.h"

using namespace jsonread;

RestaurantTimingModel RestaurantTimingModelImpl::fromJson(const Json& json) {
  requireObject(json, "opening hours");
  RestaurantTimingModel m;
  m.day = text(json, "day");
  m.opening_time = text(json, "opening_time");
  m.closing_time = text(json, "closing_time");
  m.restaurant_id = integer(json, "restaurant_id");
  return m;
}
