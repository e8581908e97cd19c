/*
 * Keeps the whole text in full_ and shows as much of it as fits. A change of the text, line count,
 * font, size or cutting rule leads to fit(), which asks clamped() for the lines and sets them as
 * the label's text. text() is thus the shortened form; the hugging size hint measures full_
 * instead, so that a shortened label can grow again.
 */
#include "presentation/ui/elided_label.h"

#include "presentation/ui/plain_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

ElidedLabel::ElidedLabel(const QString& full, int maxLines, QWidget* parent)
    : QLabel(parent), maxLines_(std::max(1, maxLines)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  // Ignored keeps a long text from widening the layout.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setMinimumWidth(20);
  setFullText(full);
}

void ElidedLabel::setFullText(const QString& full) {
  full_ = full;
  ui::setPlainToolTip(this, full_);
  setText(full_);
  fit();
}

void ElidedLabel::setMaxLines(int maxLines) {
  if (std::max(1, maxLines) == maxLines_) return;
  maxLines_ = std::max(1, maxLines);
  fit();
}

void ElidedLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  fit();
}

void ElidedLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) fit();
}

void ElidedLabel::fit() {
  // Until a layout gives it a width, the label shows its whole text.
  if (!testAttribute(Qt::WA_Resized)) {
    if (text() != full_) setText(full_);
    return;
  }
  const QString shown = clamped(contentsRect().width());
  // Setting a text can start another layout pass, so an unchanged one is not set again.
  if (shown != text()) setText(shown);
}

QString ElidedLabel::clamped(int width) const {
  const QFontMetrics fm(font());
  if (fm.horizontalAdvance(full_) <= width) return full_;
  if (anywhere_ && maxLines_ == 1) return fm.elidedText(full_, Qt::ElideRight, width);
  QTextLayout layout(full_, font());
  if (breaksWords_) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
  }
  QStringList lines;
  bool cut = false;
  layout.beginLayout();
  // One line beyond the limit is laid out just to learn that the text goes on: with maxLines_ at
  // 2, the third sets `cut` and is not kept.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    if (lines.size() == maxLines_) {
      cut = true;
      break;
    }
    // Cut anywhere, the last line runs on with the rest of the text.
    QString l = anywhere_ && lines.size() == maxLines_ - 1 ? full_.mid(line.textStart())
                                                          : full_.mid(line.textStart(), line.textLength());
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    lines << l;
  }
  layout.endLayout();
  if (lines.isEmpty()) return full_;
  // One elision, not a measure per character: a name may be a hundred thousand characters.
  if (cut && !anywhere_) lines.last() = fm.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, width);
  // Shortens a single word wider than the label, and a last line carrying the rest of the text.
  for (QString& l : lines)
    if (fm.horizontalAdvance(l) > width) l = fm.elidedText(l, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}

void ElidedLabel::setElideAnywhere(bool anywhere) {
  anywhere_ = anywhere;
  fit();
}

void ElidedLabel::setBreaksLongWords(bool breaks) {
  breaksWords_ = breaks;
  fit();
}

void ElidedLabel::setHugsText(bool hugs) {
  hugs_ = hugs;
  if (hugs) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumWidth(0);  // the ellipsis is the least
  }
  updateGeometry();
}

// The hints a hugging label gives: 2 pixels of slack so that rounding never cuts the last glyph.
QSize ElidedLabel::sizeHint() const {
  if (!hugs_) return QLabel::sizeHint();
  const QFontMetrics fm(font());
  const QMargins m = contentsMargins();
  // A text 80 wide with side margins of 4 asks for 80 + 2 + 8 = 90, and the height of one line.
  return {fm.horizontalAdvance(full_) + 2 + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  if (!hugs_) return QLabel::minimumSizeHint();
  const QFontMetrics fm(font());
  const QMargins m = contentsMargins();
  return {fm.horizontalAdvance(QString(QChar(0x2026))) + 2 + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
}
