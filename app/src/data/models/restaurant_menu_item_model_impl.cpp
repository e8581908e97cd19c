/*
 * Builds a menu item from one flat JSON object. It carries both "menuid" and "itemid", two
 * integers that are easy to swap, so keep each with its own field.
 */
#include "data/models/restaurant_menu_item_model_impl.h"

using namespace jsonread;

RestaurantMenuItemModel RestaurantMenuItemModelImpl::fromJson(const Json& json) {
  requireObject(json, "menu item");
  RestaurantMenuItemModel m;
  m.menuid = integer(json, "menuid");
  m.menu = text(json, "menu");
  m.itemid = integer(json, "itemid");
  m.name = text(json, "name");
  m.description = text(json, "description");
  m.price = decimal(json, "price");
  m.image = text(json, "image");
  m.active = integer(json, "active");
  m.outOfOrder = integer(json, "out_of_order");
  return m;
}
