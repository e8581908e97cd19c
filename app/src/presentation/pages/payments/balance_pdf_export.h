// The commission balance as a PDF document: A4 portrait, margins of 40 points, a header band
// ("RESUMEN DE PAGO" over a rule) and a footer band (the logo) on every page, the cut's title
// line, the figure lines, the balance, "RESUMEN" over an orange rule and the table of the
// cut's orders, continued on as many pages as it needs, its header row on each. Only the
// standard Helvetica is used, never embedded; texts travel in its WinAnsi encoding.
#pragma once

#include "domain/models/payment_summary_model.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

class PdfExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace balance_pdf {

// Page geometry in points.
inline constexpr double kPageWidth = 595;
inline constexpr double kPageHeight = 842;
inline constexpr double kMargin = 40;
inline constexpr double kHeaderHeight = 50;
inline constexpr double kFooterHeight = 42;
inline constexpr double kBodyWidth = kPageWidth - 2 * kMargin;                                     // 515
inline constexpr double kBodyHeight = kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight;  // 670

struct Document {
  QByteArray bytes;
  int pages = 0;
};

// The document for a cut. `summary` null: the read answered a failure, so only the bands and
// the title line are drawn. `logoPng` is the footer's picture (PNG or any format Qt reads).
// Throws PdfExportError when the logo cannot be read or the writer fails.
Document write(const QString& fileTitle, const PaymentSummaryModel* summary, const QByteArray& logoPng);

// A text in the standard fonts' WinAnsi encoding: what it cannot hold becomes "?".
QByteArray toWinAnsi(const QString& text);

}  // namespace balance_pdf
