// Money typed as cents: each digit typed is shifted in from the right as the last cent, and
// the field shows the amount as "#,##0.00" (es_MX). Fields hold whole cents and accept at
// most 12 digits, so an amount is never rounded on its way to the backend.
#pragma once

#include <QLineEdit>
#include <QString>

struct TextEditValue {
  QString text;
  int caret = 0;
};

class CurrencyInputFormatter {
 public:
  static constexpr int kMaxDigits = 12;

  // An empty new text becomes "0.00" with the caret after it; otherwise the new text's digits
  // are the amount in cents, shown formatted with the caret at the end. More than kMaxDigits
  // significant digits keep the old value.
  static TextEditValue formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue);

  // 123456 -> "1,234.56"
  static QString formatCents(qint64 cents);
  // The digits of a text as cents ("1,234.56" -> 123456); none is 0.
  static qint64 centsOf(const QString& text);
};

// A one-line field for money: only digits are taken, the formatter shows them.
class MoneyLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit MoneyLineEdit(QWidget* parent = nullptr);

  qint64 cents() const { return CurrencyInputFormatter::centsOf(text()); }
  // The field's digits divided by 100.
  double amount() const { return double(cents()) / 100.0; }
  void setCents(qint64 cents);
  // Shows an amount in pesos, rounded to whole cents.
  void setAmount(double pesos);

 signals:
  void amountChanged(qint64 cents);

 private:
  QString previous_;
};
