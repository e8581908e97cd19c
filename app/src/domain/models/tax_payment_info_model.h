// The payment data of a city: up to two bank accounts for a transfer or a deposit, with
// instruction texts. TaxPaymentInfoModel{} is the empty record a page holds before its read.
#pragma once

#include <QString>

struct TaxPaymentInfoModel {
  qint64 id = 0;
  qint64 taxId = 0;  // the city id
  QString instructionsHeader;
  QString card1AccountHolder;
  QString card1AccountNumber;
  QString card1ClabeNumber;  // interbank account number
  QString card1CardNumber;
  QString card2AccountHolder;
  QString card2AccountNumber;
  QString card2ClabeNumber;
  QString card2CardNumber;
  QString instructionsFooter;

  bool operator==(const TaxPaymentInfoModel&) const = default;
};
