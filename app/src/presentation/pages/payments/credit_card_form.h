// The card entry of the card payment page: the form (number, expiry, CVV, holder) and the
// card-shaped preview that turns to its back while the CVV has the focus. The values stay in
// these widgets and in the page; nothing here stores or prints them.
#pragma once

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QLineEdit;

struct CreditCardModel {
  QString cardNumber;
  QString expiryDate;
  QString cardHolderName;
  QString cvvCode;
  bool isCvvFocused = false;
};

class CreditCardForm : public QWidget {
  Q_OBJECT
 public:
  explicit CreditCardForm(QWidget* parent = nullptr);

  QLineEdit* numberField() const { return number_; }
  QLineEdit* expiryField() const { return expiry_; }
  QLineEdit* cvvField() const { return cvv_; }
  QLineEdit* holderField() const { return holder_; }
  CreditCardModel model() const;

  // "4242424242424242" -> "4242 4242 4242 4242" (at most 19 digits).
  static QString groupedNumber(const QString& text);
  // "1228" -> "12/28" (at most 4 digits, the slash after the month).
  static QString maskedExpiry(const QString& text);

 signals:
  void modelChanged(const CreditCardModel& model);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void report();

  QLineEdit* number_;
  QLineEdit* expiry_;
  QLineEdit* cvv_;
  QLineEdit* holder_;
  bool cvvFocused_ = false;
};

class CreditCardPreview : public QWidget {
  Q_OBJECT
 public:
  explicit CreditCardPreview(QWidget* parent = nullptr);

  void setModel(const CreditCardModel& model);
  bool showsBack() const { return back_; }
  // The number as the card shows it: every digit but the last four hidden.
  static QString obscuredNumber(const QString& number);

  QSize sizeHint() const override { return {340, 200}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return int(w / 1.586); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void paintFront(QPainter& p, const QRectF& card);
  void paintBack(QPainter& p, const QRectF& card);

  CreditCardModel model_;
  bool back_ = false;
  qreal turn_ = 0;  // 0 front, 1 back
  QVariantAnimation animation_;
};
