/*
 * Computes line totals and numeric amounts from an order's texts. parseAmount is the single gate
 * from text to number and throws on bad input, so callers of these getters must be ready for
 * std::invalid_argument. Totals are then formatted as currency text, while the order amounts stay
 * doubles.
 */
#include "domain/models/order_detail_model.h"

#include <QLocale>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Optional sign, digits with an optional point, optional exponent, blanks around.
double parseAmount(const QString& text, const char* what) {
  // Accepts "12", "12.", ".5" and "1e3"; rejects an empty text, "1,200.00" and words such as
  // "inf".
  static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
  if (!number.match(text).hasMatch()) throw std::invalid_argument(std::string(what) + " is not a number");
  // The C locale keeps the point as decimal separator whatever the user's settings.
  return QLocale::c().toDouble(text.trimmed());
}

// "#,##0.00" as in es_MX: "," groups thousands, "." before two decimals.
QString formatCurrency(double value) {
  QLocale locale = QLocale::c();
  locale.setNumberOptions(QLocale::DefaultNumberOptions);  // C locale: group with ","
  QString s = locale.toString(value, 'f', 2);
  // A tiny negative such as -0.001 rounds to "-0.00"; the sign is dropped.
  if (s == QLatin1String("-0.00")) s = QStringLiteral("0.00");
  return s;
}

// "12.50" times "3" gives 37.5, shown as "37.50".
QString totalOf(const QString& price, const QString& quantity) {
  return formatCurrency(parseAmount(price, "price") * parseAmount(quantity, "quantity"));
}

}  // namespace

QString OrderDetailItemExtraModel::getTotalItem() const { return totalOf(price, quantity); }
// Covers the line's own price only; the totals of its extras are not added.
QString OrderDetailItemModel::getTotalItem() const { return totalOf(price, quantity); }

double OrderDetailModel::orderdiscountDouble() const { return parseAmount(discount, "discount"); }
double OrderDetailModel::ordersubtotalDouble() const { return parseAmount(subTotal, "sub_total"); }
double OrderDetailModel::orderpackageDouble() const { return parseAmount(montoEmpaque, "monto_empaque"); }
// Unlike the three amounts above, this text starts out empty rather than "0.00", so the call
// throws until the field is filled.
double OrderDetailModel::orderrestaurant_fee_paymentDouble() const {
  return parseAmount(restaurantFeePayment, "restaurant_fee_payment");
}
