#include "presentation/utils/currency_input_formatter.h"

#include <cmath>

QString CurrencyInputFormatter::formatCents(qint64 cents) {
  const bool negative = cents < 0;
  const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
  const QString whole = QString::number(magnitude / 100);
  QString grouped;
  for (int i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
    grouped += whole[i];
  }
  return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.') +
         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

qint64 CurrencyInputFormatter::centsOf(const QString& text) {
  qint64 cents = 0;
  int significant = 0;
  for (QChar c : text) {
    if (!c.isDigit() || c.unicode() > 0x7F) continue;
    if (significant == 0 && c == QLatin1Char('0')) continue;
    if (++significant > 18) break;  // beyond any field's limit; never overflows
    cents = cents * 10 + (c.unicode() - '0');
  }
  return cents;
}

static int significantDigits(const QString& text) {
  int n = 0;
  bool leading = true;
  for (QChar c : text) {
    if (!c.isDigit() || c.unicode() > 0x7F) continue;
    if (leading && c == QLatin1Char('0')) continue;
    leading = false;
    ++n;
  }
  return n;
}

TextEditValue CurrencyInputFormatter::formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue) {
  if (newValue.text.isEmpty()) return {QStringLiteral("0.00"), 4};
  if (significantDigits(newValue.text) > kMaxDigits) return oldValue;
  const QString text = formatCents(centsOf(newValue.text));
  return {text, int(text.size())};
}

MoneyLineEdit::MoneyLineEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMethodHints(Qt::ImhDigitsOnly);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
    // Digits only, then the formatter.
    QString digits;
    for (QChar c : edited)
      if (c.isDigit() && c.unicode() <= 0x7F) digits += c;
    const TextEditValue oldValue{previous_, int(previous_.size())};
    const TextEditValue next = CurrencyInputFormatter::formatEditUpdate(oldValue, {digits, int(digits.size())});
    const bool changed = next.text != previous_;
    previous_ = next.text;
    setText(next.text);
    setCursorPosition(next.caret);
    if (changed) emit amountChanged(cents());
  });
  // A text set by the program (not a user's edit) is the value the next edit starts from.
  // The field's own text, not the signal's: after an edit the line edit still reports the
  // text as typed, although the handler above has replaced it by the formatted one.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!isModified()) previous_ = text();
  });
}

void MoneyLineEdit::setCents(qint64 cents) {
  const QString text = CurrencyInputFormatter::formatCents(cents);
  previous_ = text;
  setText(text);
}

void MoneyLineEdit::setAmount(double pesos) { setCents(std::llround(pesos * 100.0)); }
