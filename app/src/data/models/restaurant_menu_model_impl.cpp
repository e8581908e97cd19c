/*
 * Builds one menu category from a JSON object. "active" and "has_menu_item" are read with integer
 * rather than flag, and "created" is taken as text with no date parsing here.
 */
#include "data/models/restaurant_menu_model_impl.h"

using namespace jsonread;

RestaurantMenuModel RestaurantMenuModelImpl::fromJson(const Json& json) {
  requireObject(json, "menu category");
  RestaurantMenuModel m;
  m.id = integer(json, "id");
  m.name = text(json, "name");
  m.description = text(json, "description");
  m.created = text(json, "created");
  m.restaurantId = integer(json, "restaurant_id");
  m.image = text(json, "image");
  m.active = integer(json, "active");
  m.hasMenuItem = integer(json, "has_menu_item");
  m.index = integer(json, "index");
  return m;
}
