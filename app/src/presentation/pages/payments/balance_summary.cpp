/*
 * Turns a payment summary into the figures and texts that present it: the balance, the label and
 * value rows, the lines of the PDF and the cells of the order table. The functions keep no state
 * and read only their arguments. In the PDF, pdfLines gives the text above the table and
 * detailCell fills the table, with amounts going through pesos in both.
 */
#include "presentation/pages/payments/balance_summary.h"

#include "presentation/utils/utils.h"

#include <cmath>

namespace balance {

double balanceOf(const PaymentSummaryModel& s) {
  const double deductions = s.comision + s.ivaDeComision + s.retencionISR + s.retencionIVA + s.totalcanceledorders;
  const double cents = std::round((s.ingresoTarjeta - deductions) * 100.0);
  return cents == 0 ? 0.0 : cents / 100.0;  // never -0
}

bool owes(double balance) { return balance < 0; }

QString pesos(double amount) { return QStringLiteral("$ ") + formatNumbertoCurrency(amount); }

QString detailCell(const PaymentSummaryDetailModel& d, int column) {
  switch (column) {
    case 0: return QStringLiteral("#") + d.order;
    case 1: return pesos(d.subtotal);
    case 2: return pesos(d.comision);
    // Column 3, and any other index, gives the first ten characters of the creation text, or all
    // of it when shorter.
    default: return d.created.left(10);
  }
}

namespace {
QString orders(qint64 n) { return QString::number(n) + QStringLiteral(" Pedido(s)"); }
}  // namespace

QList<Row> screenRows(const PaymentSummaryModel& s, bool wide) {
  QList<Row> rows{
      {QStringLiteral("PEDIDOS REALIZADOS: "), orders(s.servicios)},
      {QStringLiteral("    - PEDIDOS REALIZADOS EN EFECTIVO: "), orders(s.serviciosEfectivo)},
      {QStringLiteral("    - PEDIDOS REALIZADOS CON TARJETA: "), orders(s.serviciosTarjeta)},
      {QStringLiteral("TU INGRESO: "), pesos(s.ingreso)},
      {QStringLiteral("    - INGRESO EN EFECTIVO: "), pesos(s.ingresoEfectivo)},
      {QStringLiteral("    - INGRESO CON TARJETA: "), pesos(s.ingresoTarjeta)},
      {QStringLiteral("COMISIONES ZORP RADUVERE (IVA Incluido): "),
       QStringLiteral(" - ") + pesos(s.comision + s.ivaDeComision)},
  };
  if (s.retencionIVA > 0)
    rows.append({QStringLiteral("IMPUESTO DIGITAL: "), QStringLiteral(" - ") + pesos(s.retencionISR + s.retencionIVA)});
  // The layout changes only this last row, in its label and in the sign before the amount.
  if (wide)
    rows.append({QStringLiteral("+ PEDIDOS CANCELADOS - ") + QString::number(s.canceledorders) +
                     QStringLiteral("  Pedido(s) :"),
                 pesos(s.totalcanceledorders)});
  else
    rows.append({QStringLiteral("PEDIDOS CANCELADOS - ") + QString::number(s.canceledorders) +
                     QStringLiteral("  Pedido(s) : "),
                 QStringLiteral(" - ") + pesos(s.totalcanceledorders)});
  return rows;
}

QStringList pdfLines(const PaymentSummaryModel& s) {
  QStringList lines{
      QStringLiteral("PEDIDOS REALIZADOS: ") + orders(s.servicios),
      QStringLiteral("    - PEDIDOS REALIZADOS EN EFECTIVO: ") + orders(s.serviciosEfectivo),
      QStringLiteral("    - PEDIDOS REALIZADOS CON TARJETA: ") + orders(s.serviciosTarjeta),
      QStringLiteral("TU INGRESO: ") + pesos(s.ingreso),
      QStringLiteral("    - INGRESO EN EFECTIVO: ") + pesos(s.ingresoEfectivo),
      QStringLiteral("    - INGRESO CON TARJETA: ") + pesos(s.ingresoTarjeta),
      QStringLiteral("COMISIONES ZORP RADUVERE (IVA Incluido): ") + pesos(s.comision + s.ivaDeComision),
  };
  if (s.retencionIVA > 0) lines << QStringLiteral("IMPUESTO DIGITAL: ") + pesos(s.retencionISR + s.retencionIVA);
  lines << QStringLiteral("+ PEDIDOS CANCELADOS - ") + QString::number(s.canceledorders) +
               QStringLiteral("  Pedido(s) : ") + pesos(s.totalcanceledorders);
  // The label carries the sign, so the amount is printed without it: -25.5 goes out as 25.5 after
  // "TOTAL A PAGAR: ", the label that zero gets too.
  const double b = balanceOf(s);
  lines << (b > 0 ? QStringLiteral("A FAVOR DEL COMERCIO ") : QStringLiteral("TOTAL A PAGAR: ")) + pesos(std::fabs(b));
  return lines;
}

}  // namespace balance
