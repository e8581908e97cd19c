/*
 * Builds one extra item from a JSON object.
 */
#include "data/models/restaurant_menu_extra_item_model_impl.h"

using namespace jsonread;

RestaurantMenuExtraItemModel RestaurantMenuExtraItemModelImpl::fromJson(const Json& json) {
  requireObject(json, "extra item");
  RestaurantMenuExtraItemModel m;
  m.sectionid = integer(json, "sectionid");
  m.id = integer(json, "id");
  m.name = text(json, "name");
  m.price = decimal(json, "price");
  // When member() finds nothing, active becomes 1; a value that is there, such as 0, is read as it
  // stands.
  m.active = member(json, "active") ? integer(json, "active") : 1;
  return m;
}
