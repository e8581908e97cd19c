/*
 * Builds the payment instructions from one JSON object: a header, the details of two cards and a
 * footer.
 */
#include "data/models/tax_payment_info_model_impl.h"

using namespace jsonread;

TaxPaymentInfoModel TaxPaymentInfoModelImpl::fromJson(const Json& json) {
  requireObject(json, "payment information");
  TaxPaymentInfoModel m;
  m.id = integer(json, "id");
  m.taxId = integer(json, "tax_id");
  m.instructionsHeader = text(json, "instructions_header");
  m.card1AccountHolder = text(json, "card1_account_holder");
  // Account, CLABE and card numbers are read as text, so leading zeros survive (0012 does not
  // become 12) and long numbers are not rounded.
  m.card1AccountNumber = text(json, "card1_account_number");
  m.card1ClabeNumber = text(json, "card1_clabe_number");
  m.card1CardNumber = text(json, "card1_card_number");
  m.card2AccountHolder = text(json, "card2_account_holder");
  m.card2AccountNumber = text(json, "card2_account_number");
  m.card2ClabeNumber = text(json, "card2_clabe_number");
  m.card2CardNumber = text(json, "card2_card_number");
  m.instructionsFooter = text(json, "instructions_footer");
  return m;
}
