/*
 * Declares the static readers for a payment summary and its detail rows; both return the domain
 * type, not the Impl.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/payment_summary_model.h"

struct PaymentSummaryDetailModelImpl : PaymentSummaryDetailModel {
  static PaymentSummaryDetailModel fromJson(const jsonread::Json& json);
};

struct PaymentSummaryModelImpl : PaymentSummaryModel {
  // Reads the "data" object itself.
  static PaymentSummaryModel fromJson(const jsonread::Json& data);
};
