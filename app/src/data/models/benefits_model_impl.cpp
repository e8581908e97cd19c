/*
 * Builds a benefit from one JSON object.
 */
#include "data/models/benefits_model_impl.h"

using namespace jsonread;

BenefitsModel BenefitsModelImpl::fromJson(const Json& json) {
  requireObject(json, "benefit");
  BenefitsModel m;
  m.id = integer(json, "id");
  m.taxId = integer(json, "tax_id");
  m.commerce = text(json, "commerce");
  m.benefit = text(json, "benefit");
  m.role = text(json, "role");
  m.otherField = text(json, "other_field");
  m.contact = text(json, "contact");
  // Coordinates stay text, with an empty string as the fallback, so an absent position can be told
  // from a real 0.
  m.lat = valueText(json, "lat", QString());
  m.lng = valueText(json, "long", QString());
  m.expireDate = text(json, "expire_date");
  m.image = text(json, "image");
  m.cover = text(json, "cover");
  return m;
}
