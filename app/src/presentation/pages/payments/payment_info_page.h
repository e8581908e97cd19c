// How to pay the commissions: the three ways of paying and the bank accounts of the
// restaurant's city (holder, card number, CLABE, account number), each value with a copy
// button. The accounts are read once, when the page opens.
#pragma once

#include "domain/models/tax_payment_info_model.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;
class ReadView;
class TaxPaymentInfoProvider;
class UserPreferencesRepositoryImpl;

class PaymentInfoPage : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentInfoPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  ~PaymentInfoPage() override;

  ReadView* readView() const { return read_; }
  const TaxPaymentInfoModel& paymentData() const { return data_; }
  // The second account is shown only when its four texts are all filled.
  static bool hasSeconsCard(const TaxPaymentInfoModel& info);

 private:
  void showInfo(const TaxPaymentInfoModel& info);
  QWidget* accountBox(const QString& holder, const QString& card, const QString& clabe, const QString& account,
                      int number);
  void copyValue(const QString& value);

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<TaxPaymentInfoProvider> provider_;
  TaxPaymentInfoModel data_;
  ReadView* read_;
  QVBoxLayout* accounts_;
};
