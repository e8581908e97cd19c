/*
 * Builds a restaurant location from one JSON object, checking first that it is one.
 */
#include "data/models/restaurant_location_model_impl.h"

using namespace jsonread;

RestaurantLocationModel RestaurantLocationModelImpl::fromJson(const Json& json) {
  requireObject(json, "restaurant location");
  RestaurantLocationModel m;
  m.restaurantId = integer(json, "restaurant_id");
  m.lat = strictDecimalOrZero(json, "lat");
  // The key is "long" but the field is lng: long is a C++ keyword and cannot name a member.
  m.lng = strictDecimalOrZero(json, "long");
  m.city = text(json, "city");
  m.state = text(json, "state");
  m.country = text(json, "country");
  m.street = text(json, "street");
  m.zip = integer(json, "zip");
  return m;
}
