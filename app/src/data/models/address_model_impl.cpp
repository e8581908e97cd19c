/*
 * Builds an address from one JSON object, key by key.
 */
#include "data/models/address_model_impl.h"

using namespace jsonread;

AddressModel AddressModelImpl::fromJson(const Json& json) {
  requireObject(json, "address");
  AddressModel m;
  m.id = integer(json, "id");
  m.street = text(json, "street");
  m.apartment = text(json, "apartment");
  m.city = text(json, "city");
  m.state = text(json, "state");
  m.zip = text(json, "zip");
  m.country = text(json, "country");
  // The coordinates become numbers here, while the benefit and order readers keep them as text.
  // The JSON key is "long", the field lng.
  m.lat = strictDecimalOrZero(json, "lat");
  m.lng = strictDecimalOrZero(json, "long");
  m.instructions = text(json, "instructions");
  // Kept as an integer, not turned into a bool.
  m.defaultAddress = integer(json, "defaultAddress");
  m.userId = integer(json, "user_id");
  m.contactPhone = text(json, "contact_phone");
  return m;
}
