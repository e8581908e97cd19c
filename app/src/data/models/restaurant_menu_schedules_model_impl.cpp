/*
 * Builds one menu schedule from a JSON object. The keys are spelled "avaible_at" and "avaible_to";
 * changing the spelling here would look up different members.
 */
#include "data/models/restaurant_menu_schedules_model_impl.h"

using namespace jsonread;

RestaurantMenuSchedulesModel RestaurantMenuSchedulesModelImpl::fromJson(const Json& json) {
  requireObject(json, "menu schedule");
  RestaurantMenuSchedulesModel m;
  m.id = integer(json, "id");
  m.restaurantId = integer(json, "restaurant_id");
  m.restaurantMenuId = integer(json, "restaurant_menu_id");
  m.day = text(json, "day");
  m.avaibleAt = text(json, "avaible_at");
  m.avaibleTo = text(json, "avaible_to");
  m.active = integer(json, "active");
  return m;
}
