// The figures of a commission balance as the balance page and its PDF show them: the balance
// itself, the label and amount lines, and the date of a detail row.
#pragma once

#include "domain/models/payment_summary_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace balance {

// The card income less commissions with their VAT, both tax retentions and the cancelled
// orders, added in that order; rounded to whole cents so that the rounding noise of the
// additions never turns an even balance into a debt.
double balanceOf(const PaymentSummaryModel& summary);

// Whether a balance shows the pay button: only a debt (a balance below 0).
bool owes(double balance);

// A cell of a detail row, the same on the page and in the PDF: 0 "#" and the order, 1 the
// earning, 2 the commission, 3 the date part of "created" (its first 10 characters).
QString detailCell(const PaymentSummaryDetailModel& detail, int column);

// "$ " and the money text of an amount.
QString pesos(double amount);

struct Row {
  QString label;
  QString value;
};

// The label and value rows of the page, from the orders served to the cancelled orders; the
// cancelled row differs between the narrow and the wide layout.
QList<Row> screenRows(const PaymentSummaryModel& summary, bool wide);

// The PDF's lines 2 to 11: the figures, then the balance line.
QStringList pdfLines(const PaymentSummaryModel& summary);

}  // namespace balance
