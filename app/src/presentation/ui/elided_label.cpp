#include "presentation/ui/elided_label.h"

#include "presentation/ui/plain_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

ElidedLabel::ElidedLabel(const QString& full, int maxLines, QWidget* parent)
    : QLabel(parent), maxLines_(std::max(1, maxLines)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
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

void ElidedLabel::setCut(Cut cut) {
  cut_ = cut;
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
  if (shown != text()) setText(shown);
}

QString ElidedLabel::clamped(int width) const {
  const QFontMetrics fm(font());
  if (fm.horizontalAdvance(full_) <= width) return full_;
  QTextLayout layout(full_, font());
  QStringList lines;
  bool cut = false;
  int lastStart = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    if (lines.size() == maxLines_) {
      cut = true;
      break;
    }
    lastStart = line.textStart();
    QString l = full_.mid(line.textStart(), line.textLength());
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    lines << l;
  }
  layout.endLayout();
  if (lines.isEmpty()) return full_;
  // One elision, not a measure per character: a name may be a hundred thousand characters.
  if (cut && cut_ == Cut::Anywhere) lines.last() = fm.elidedText(full_.mid(lastStart), Qt::ElideRight, width);
  if (cut && cut_ == Cut::AtWord) lines.last() = fm.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, width);
  for (QString& l : lines)
    if (fm.horizontalAdvance(l) > width) l = fm.elidedText(l, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}
