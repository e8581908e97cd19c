/*
 * Declares the static reader that builds one payment information model.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/tax_payment_info_model.h"

struct TaxPaymentInfoModelImpl : TaxPaymentInfoModel {
  static TaxPaymentInfoModel fromJson(const jsonread::Json& json);
};
