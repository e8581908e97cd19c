/*
 * Builds the account model from the object under "data" in a reply, reading yes-or-no members with
 * flag and ids with integer.
 */
#include "data/models/restaurant_user_model_impl.h"

using namespace jsonread;

RestaurantUserModel RestaurantUserModelImpl::fromJson(const Json& reply) {
  const Json& d = object(requireObject(reply, "account reply"), "data");
  RestaurantUserModel m;
  m.taxId = integer(d, "tax_id");
  m.city = text(d, "city");
  m.userId = integer(d, "user_id");
  m.restaurantId = integer(d, "restaurant_id");
  m.name = text(d, "name");
  m.phone = text(d, "phone");
  m.email = text(d, "email");
  m.image = text(d, "image");
  m.coverImage = text(d, "cover_image");
  m.deviceToken = text(d, "device_token");
  m.block = flag(d, "block");
  m.online = flag(d, "online");
  m.callcenter = text(d, "callcenter");
  m.bitEmpaque = flag(d, "bit_empaque");
  // The coordinates stay text here, with an empty string as the default, whereas the restaurant
  // location reader takes its own through strictDecimalOrZero.
  m.latitud = valueText(d, "latitud", QString());
  m.longitud = valueText(d, "longitud", QString());
  m.allowPayOnline = flag(d, "allowPayOnline");
  m.hasAgreement = flag(d, "has_agreement");
  m.subrole = text(d, "subrole");
  return m;
}
