#include "presentation/pages/payments/balance_pdf_export.h"

#include "presentation/pages/payments/balance_summary.h"

#include <QBuffer>
#include <QImage>

#include <hpdf.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace balance_pdf {

QByteArray toWinAnsi(const QString& text) {
  // The code points WinAnsi places in 0x80..0x9F; everything else of it is Latin-1.
  static const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QByteArray out;
  out.reserve(text.size());
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
      out.append(char(c));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] != 0 && kHigh[i] == c) mapped = char(0x80 + i);
    if (c == u'\t') mapped = ' ';
    out.append(mapped);
  }
  return out;
}

namespace {

constexpr double kLineFactor = 1.156;  // a line of Helvetica, in font sizes
constexpr double kAscent = 0.718;
constexpr double kDescent = 0.207;
constexpr char kEllipsis = '\x85';  // "…" in WinAnsi

struct DocDeleter {
  void operator()(HPDF_Doc d) const { HPDF_Free(d); }
};
using DocPtr = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter>;

void HPDF_STDCALL onError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* status = static_cast<HPDF_STATUS*>(data);
  if (*status == HPDF_OK) *status = error ? error : detail;
}

// Where a text ended: its page and its bounds' top and bottom in body coordinates.
struct LayoutResult {
  int page = 0;
  double top = 0;
  double bottom = 0;
};

class Writer {
 public:
  explicit Writer(const QByteArray& logoPng) {
    doc_.reset(HPDF_New(onError, &status_));
    if (!doc_) throw PdfExportError("the PDF writer cannot start");
    HPDF_SetCompressionMode(doc_.get(), HPDF_COMP_ALL);
    regular_ = HPDF_GetFont(doc_.get(), "Helvetica", "WinAnsiEncoding");
    bold_ = HPDF_GetFont(doc_.get(), "Helvetica-Bold", "WinAnsiEncoding");
    check("fonts", regular_);
    check("fonts", bold_);
    regularWidths_ = widthsOf(regular_);
    boldWidths_ = widthsOf(bold_);
    check("font widths");
    const QByteArray png = normalisedPng(logoPng);
    logo_ = HPDF_LoadPngImageFromMem(doc_.get(), reinterpret_cast<const HPDF_BYTE*>(png.constData()),
                                     HPDF_UINT(png.size()));
    check("logo", logo_);
  }

  int addPage() {
    // Once the writer has failed it hands out no page: nothing may touch a null one.
    HPDF_Page page = HPDF_AddPage(doc_.get());
    check("page", page);
    HPDF_Page_SetWidth(page, HPDF_REAL(kPageWidth));
    HPDF_Page_SetHeight(page, HPDF_REAL(kPageHeight));
    check("page");
    pages_.push_back(page);
    drawBands(page);
    return int(pages_.size()) - 1;
  }

  // One text line on the body at `top`; a line that does not fit what is left of its page
  // goes to the top of a new page.
  LayoutResult text(int page, const QString& text, double top, bool centred, bool bold, double size = 10) {
    const double height = size * kLineFactor;
    if (top + height > kBodyHeight && top > 0) {
      page = nextPage(page);
      top = 0;
    }
    const QByteArray bytes = toWinAnsi(text);
    HPDF_Font font = bold ? bold_ : regular_;
    double x = 0;
    if (centred) x = (kBodyWidth - width(widthsFor(font), bytes, size)) / 2;
    HPDF_Page p = pages_[page];
    HPDF_Page_BeginText(p);
    HPDF_Page_SetFontAndSize(p, font, HPDF_REAL(size));
    HPDF_Page_TextOut(p, HPDF_REAL(kMargin + x), HPDF_REAL(baseline(top, size)), bytes.constData());
    HPDF_Page_EndText(p);
    check("text");
    return {page, top, top + height};
  }

  void rule(int page, double y, double from, double to, double r, double g, double b) {
    HPDF_Page p = pages_[page];
    HPDF_Page_SetRGBStroke(p, HPDF_REAL(r), HPDF_REAL(g), HPDF_REAL(b));
    HPDF_Page_SetLineWidth(p, 1);
    HPDF_Page_MoveTo(p, HPDF_REAL(kMargin + from), HPDF_REAL(pdfY(y)));
    HPDF_Page_LineTo(p, HPDF_REAL(kMargin + to), HPDF_REAL(pdfY(y)));
    HPDF_Page_Stroke(p);
    HPDF_Page_SetRGBStroke(p, 0, 0, 0);
    check("rule");
  }

  // The four-column table from `top`; rows that do not fit continue at the top of new pages,
  // each of which starts with the header row again, so every page reads on its own.
  void table(int page, double top, const QStringList& header, const QList<QStringList>& rows) {
    double y = top;
    const double headerHeight = kPadTop + 10 * kLineFactor + kPadBottom;
    const double rowHeight = kPadTop + 8 * kLineFactor + kPadBottom;
    auto drawHeader = [&] {
      drawRow(page, y, header, bold_, 10, headerHeight);
      y += headerHeight;
    };
    // The header never ends a page alone: it goes over with its first row.
    if (y + headerHeight + (rows.isEmpty() ? 0 : rowHeight) > kBodyHeight && y > 0) {
      page = nextPage(page);
      y = 0;
    }
    drawHeader();
    for (const QStringList& row : rows) {
      if (y + rowHeight > kBodyHeight) {
        page = nextPage(page);
        y = 0;
        drawHeader();
      }
      drawRow(page, y, row, regular_, 8, rowHeight);
      y += rowHeight;
    }
  }

  Document save() {
    HPDF_SaveToStream(doc_.get());
    check("save");
    const HPDF_UINT32 size = HPDF_GetStreamSize(doc_.get());
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    HPDF_UINT32 read = size;
    HPDF_ReadFromStream(doc_.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &read);
    if (read != size) throw PdfExportError("the PDF could not be read back");
    check("read back");
    return {bytes, int(pages_.size())};
  }

 private:
  static constexpr double kPadLeft = 5, kPadTop = 5, kPadRight = 0.5, kPadBottom = 0.5;

  static double pdfY(double bodyY) { return kPageHeight - kMargin - kHeaderHeight - bodyY; }
  static double baseline(double top, double size) {
    const double height = size * kLineFactor;
    return pdfY(top + (height - (kAscent + kDescent) * size) / 2 + kAscent * size);
  }
  // Glyph widths of a font in thousandths of its size, by WinAnsi byte. Measured here, byte by
  // byte, because the writer measures no text longer than 65 535 bytes.
  using Widths = std::array<double, 256>;
  static Widths widthsOf(HPDF_Font font) {
    Widths widths{};
    for (int b = 1; b < 256; ++b) {
      const HPDF_BYTE byte = HPDF_BYTE(b);
      widths[b] = HPDF_Font_TextWidth(font, &byte, 1).width;
    }
    return widths;
  }
  const Widths& widthsFor(HPDF_Font font) const { return font == bold_ ? boldWidths_ : regularWidths_; }
  static double width(const Widths& widths, const QByteArray& bytes, double size) {
    double units = 0;
    for (char c : bytes) units += widths[uchar(c)];
    return units * size / 1000.0;
  }
  // The text cut to `room` points, an ellipsis in place of what does not fit.
  static QByteArray fitted(const QByteArray& bytes, const Widths& widths, double size, double room) {
    if (width(widths, bytes, size) <= room) return bytes;
    const double limit = room * 1000.0 / size - widths[uchar(kEllipsis)];
    double units = 0;
    qsizetype n = 0;
    while (n < bytes.size() && units + widths[uchar(bytes[n])] <= limit) units += widths[uchar(bytes[n++])];
    return bytes.left(n) + kEllipsis;
  }

  static QByteArray normalisedPng(const QByteArray& data) {
    // The writer takes 8-bit PNGs only: anything Qt reads is written again as one.
    QImage image;
    if (!image.loadFromData(data)) throw PdfExportError("the logo cannot be read");
    // Three pixels per point of its 100 x 40 box are plenty, and keep the file small.
    if (image.width() > 300 || image.height() > 120)
      image = image.scaled(300, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw PdfExportError("the logo cannot be converted");
    return png;
  }

  void check(const char* what) {
    if (status_ != HPDF_OK)
      throw PdfExportError(std::string("PDF writer failed (") + what + ", error " + std::to_string(status_) + ")");
  }
  // Every handle the writer gives is looked at before it is used.
  void check(const char* what, const void* handle) {
    check(what);
    if (!handle) throw PdfExportError(std::string("PDF writer failed (") + what + ": nothing given)");
  }

  int nextPage(int page) { return page + 1 < int(pages_.size()) ? page + 1 : addPage(); }

  // Header band: the title over a rule; footer band: the logo, its lower edge 2 below the band.
  void drawBands(HPDF_Page p) {
    const double headerTop = kPageHeight - kMargin;
    HPDF_Page_BeginText(p);
    HPDF_Page_SetFontAndSize(p, regular_, 12);
    const double boxTop = 15, boxHeight = 20;
    const double base = headerTop - boxTop - (boxHeight - (kAscent + kDescent) * 12) / 2 - kAscent * 12;
    HPDF_Page_TextOut(p, HPDF_REAL(kMargin), HPDF_REAL(base), "RESUMEN DE PAGO");
    HPDF_Page_EndText(p);
    HPDF_Page_SetLineWidth(p, 1);
    HPDF_Page_SetRGBStroke(p, 0, 0, 0);
    HPDF_Page_MoveTo(p, HPDF_REAL(kMargin), HPDF_REAL(headerTop - 40));
    HPDF_Page_LineTo(p, HPDF_REAL(kMargin + kBodyWidth), HPDF_REAL(headerTop - 40));
    HPDF_Page_Stroke(p);

    const double footerTop = kMargin + kFooterHeight;
    const double boxW = 100, boxH = 40;
    const double iw = HPDF_Image_GetWidth(logo_), ih = HPDF_Image_GetHeight(logo_);
    double w = boxW, h = boxH;
    if (iw > 0 && ih > 0) {  // scaled into the box, keeping its proportions, centred
      const double scale = std::min(boxW / iw, boxH / ih);
      w = iw * scale;
      h = ih * scale;
    }
    const double left = kMargin + 220 + (boxW - w) / 2;
    const double bottom = footerTop - 4 - boxH + (boxH - h) / 2;
    HPDF_Page_DrawImage(p, logo_, HPDF_REAL(left), HPDF_REAL(bottom), HPDF_REAL(w), HPDF_REAL(h));
    check("bands");
  }

  void drawRow(int page, double top, const QStringList& cells, HPDF_Font font, double size, double height) {
    HPDF_Page p = pages_[page];
    const double column = kBodyWidth / 4;
    HPDF_Page_SetLineWidth(p, 1);
    for (int c = 0; c < 4; ++c)
      HPDF_Page_Rectangle(p, HPDF_REAL(kMargin + c * column), HPDF_REAL(pdfY(top + height)), HPDF_REAL(column),
                          HPDF_REAL(height));
    HPDF_Page_Stroke(p);
    HPDF_Page_BeginText(p);
    HPDF_Page_SetFontAndSize(p, font, HPDF_REAL(size));
    const double base = pdfY(top + kPadTop + kAscent * size + (size * kLineFactor - (kAscent + kDescent) * size) / 2);
    const double room = column - kPadLeft - kPadRight;
    for (int c = 0; c < 4 && c < cells.size(); ++c) {
      // A text wider than its cell is cut to it.
      const QByteArray bytes = fitted(toWinAnsi(cells[c]), widthsFor(font), size, room);
      HPDF_Page_TextOut(p, HPDF_REAL(kMargin + c * column + kPadLeft), HPDF_REAL(base), bytes.constData());
    }
    HPDF_Page_EndText(p);
    check("table");
  }

  HPDF_STATUS status_ = HPDF_OK;
  DocPtr doc_;
  HPDF_Font regular_ = nullptr;
  HPDF_Font bold_ = nullptr;
  HPDF_Image logo_ = nullptr;
  Widths regularWidths_{};
  Widths boldWidths_{};
  std::vector<HPDF_Page> pages_;
};

}  // namespace

Document write(const QString& fileTitle, const PaymentSummaryModel* summary, const QByteArray& logoPng) {
  Writer w(logoPng);
  int page = w.addPage();
  LayoutResult last = w.text(page, fileTitle, 10, false, false);
  if (summary) {
    for (const QString& line : balance::pdfLines(*summary)) last = w.text(last.page, line, last.bottom + 10, false, false);
    const LayoutResult heading = w.text(last.page, QStringLiteral("RESUMEN"), last.bottom + 20, true, true);
    w.rule(heading.page, heading.bottom + 10, 100, kBodyWidth - 100, 1.0, 152 / 255.0, 0.0);
    QList<QStringList> rows;
    rows.reserve(summary->details.size());
    for (const PaymentSummaryDetailModel& d : summary->details) {
      QStringList cells;
      for (int column = 0; column < 4; ++column) cells << balance::detailCell(d, column);
      rows.append(cells);
    }
    w.table(heading.page, heading.bottom + 30,
            {QStringLiteral("ORDEN"), QStringLiteral("GANANCIA"), QStringLiteral("COMISIÓN"), QStringLiteral("FECHA")},
            rows);
  }
  return w.save();
}

}  // namespace balance_pdf
