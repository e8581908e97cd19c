/*
 * Builds an extra section together with its items. The item reader is passed to list as a function
 * pointer, so one call gives the section and its rows, the items being read before the section's
 * own members.
 */
#include "data/models/restaurant_menu_extra_section_model_impl.h"

#include "data/models/restaurant_menu_extra_item_model_impl.h"

using namespace jsonread;

RestaurantMenuExtraSectionModel RestaurantMenuExtraSectionModelImpl::fromJson(const Json& json) {
  requireObject(json, "extra section");
  RestaurantMenuExtraSectionModel m;
  m.items = list(json, "items", &RestaurantMenuExtraItemModelImpl::fromJson);
  m.id = integer(json, "id");
  m.name = text(json, "name");
  m.description = text(json, "description");
  m.restaurantId = integer(json, "restaurant_id");
  m.required = integer(json, "required");
  m.active = integer(json, "active");
  return m;
}
