/*
 * Breaks plain text into lines by hand, cuts it at a limit and paints what is left. One layout
 * routine serves both the measuring calls and the painting, so height and drawn lines agree for
 * the same width. Nothing is cached: each call starts again from the current font.
 */
#include "presentation/pages/profile/clamped_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// A limit below one is raised to one.
ClampedText::ClampedText(QString text, int maxLines, qreal lineHeight, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), maxLines_(std::max(1, maxLines)), lineHeight_(lineHeight) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

ClampedText::Laid ClampedText::layoutAt(int width) const {
  Laid laid;
  const qreal w = std::max(10, width);
  const QStringList paragraphs = text_.split(QLatin1Char('\n'));
  for (int p = 0; p < paragraphs.size(); ++p) {
    QTextLayout layout(paragraphs[p], font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(w);
      // A line past the limit proves that the text goes on: with a limit of 2, the third marks the
      // cut and is not kept.
      if (laid.lines.size() == maxLines_) {
        laid.elided = true;
        break;
      }
      laid.lines << paragraphs[p].mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (laid.elided) break;
    // The limit can be reached exactly at a paragraph's end; paragraphs still to come count as a
    // cut, even empty ones.
    if (laid.lines.size() == maxLines_ && p + 1 < paragraphs.size()) {
      laid.elided = true;
      break;
    }
  }
  if (laid.elided && !laid.lines.isEmpty()) {
    // The last line shows as much as fits before the ellipsis.
    const QFontMetricsF fm(font());
    QString last = laid.lines.last().trimmed();
    while (!last.isEmpty() && fm.horizontalAdvance(last + QChar(0x2026)) > w) last.chop(1);
    laid.lines.last() = last + QChar(0x2026);
  }
  return laid;
}

int ClampedText::lineCount(int width) const { return int(layoutAt(width).lines.size()); }

bool ClampedText::isElided(int width) const { return layoutAt(width).elided; }

// Rounded up so the last line keeps its full height: 3 lines of height 16 at 1.4 take 67.2, hence
// 68.
int ClampedText::heightForWidth(int width) const {
  const int lines = std::max(1, lineCount(width));
  return int(std::ceil(lines * QFontMetricsF(font()).height() * lineHeight_));
}

QSize ClampedText::sizeHint() const {
  const int w = 320;
  return {w, heightForWidth(w)};
}

QSize ClampedText::minimumSizeHint() const { return {40, heightForWidth(width() > 0 ? width() : 320)}; }

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF fm(font());
  const qreal step = fm.height() * lineHeight_;
  // The extra spacing is split above and below each line: height 20 at 1.4 gives a step of 28 and
  // a lead of 4.
  const qreal lead = (step - fm.height()) / 2;
  const Laid laid = layoutAt(width());
  qreal y = lead + fm.ascent();
  for (const QString& line : laid.lines) {
    p.drawText(QPointF(0, y), line);
    y += step;
  }
}
