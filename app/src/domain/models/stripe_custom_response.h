// The outcome of one card payment, made by the card-payment service.
#pragma once

#include <QString>

#include <optional>

struct StripeCustomResponse {
  bool success = false;
  std::optional<QString> paymentIntentId;  // on success: the confirmed payment intent
  std::optional<QString> message;          // on failure: the text to show
};
