// The card payment of an amount of the commission balance: the card form with its preview and
// the pay bar. A charge is recorded with the backend before the receipt opens; a charge that
// could not be recorded is said so, and "PAGAR" then only retries the record, never charges
// the card again.
#pragma once

#include "presentation/pages/payments/credit_card_form.h"

#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class StripeService;
class TransactionProvider;
class UserPreferencesRepositoryImpl;

class PaymentResumePage : public QWidget {
  Q_OBJECT
 public:
  // `argument`: a list whose first element is the amount to pay.
  PaymentResumePage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument, QWidget* parent = nullptr);
  // Tests give their own service.
  PaymentResumePage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument, std::shared_ptr<StripeService> service,
                    QWidget* parent = nullptr);
  ~PaymentResumePage() override;

  static constexpr int kWideAbove = 600;

  double montoPagar() const { return montoPagar_; }
  // The shortest text that reads back as the same number, always with a decimal point.
  static QString amountText(double amount);
  static double amountOf(const QVariant& argument);

  CreditCardForm* form() const { return form_; }
  CreditCardPreview* preview() const { return preview_; }
  QWidget* payButton() const { return pay_; }
  bool isWide() const { return wide_; }
  // A charge that went through but is not recorded yet.
  const QString& unrecordedPayment() const { return unrecorded_; }

  void onCreditCardModelChange(const CreditCardModel& model);
  void pay();

 signals:
  // A pay action ended (tests).
  void payFinished();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void build();
  QWidget* crearBotonPago();
  friend struct PaymentFlow;

  UserPreferencesRepositoryImpl& prefs_;
  QVariant argument_;
  double montoPagar_ = 0;
  CreditCardModel card_;
  std::shared_ptr<StripeService> service_;
  std::shared_ptr<TransactionProvider> provider_;
  QString unrecorded_;
  QString unrecordedCutDate_;
  bool wide_ = false;
  bool built_ = false;
  bool paying_ = false;
  QWidget* body_ = nullptr;
  CreditCardForm* form_ = nullptr;
  CreditCardPreview* preview_ = nullptr;
  QWidget* pay_ = nullptr;
};
