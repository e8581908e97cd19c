/*
 * Shrinks a one-line label's font a pixel at a time until its text fits the width, and elides only
 * at the floor. The whole text is kept apart from what QLabel holds, so each fit, on a new text or
 * a resize, starts again from the full string and size and can grow back.
 */
#include "presentation/ui/fitting_label.h"

#include "presentation/ui/plain_text.h"

#include <QFontMetrics>

FittingLabel::FittingLabel(const QString& text, int pixelSize, int minPixelSize, QWidget* parent)
    : QLabel(parent), pixelSize_(pixelSize), minPixelSize_(std::min(minPixelSize, pixelSize)) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  QFont f = font();
  f.setPixelSize(pixelSize_);
  setFont(f);
  setFullText(text);
}

void FittingLabel::setFullText(const QString& text) {
  full_ = text;
  fit();
  updateGeometry();
}

// Measured at the full size even while a smaller one is shown; otherwise a shrunken label would
// ask for less room and stay small.
QSize FittingLabel::sizeHint() const {
  QFont f = font();
  f.setPixelSize(pixelSize_);
  const QFontMetrics fm(f);
  const QMargins m = contentsMargins();
  return {fm.horizontalAdvance(full_) + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
}

// As high as at the full size, so that rows of figures keep their height.
QSize FittingLabel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void FittingLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  fit();
}

// Text 130 wide at 20 px in a room of 100, with widths in proportion and a floor of 12, stops at
// 15 px, about 98 wide.
void FittingLabel::fit() {
  const int room = contentsRect().width();
  QFont f = font();
  int px = pixelSize_;
  f.setPixelSize(px);
  while (px > minPixelSize_ && QFontMetrics(f).horizontalAdvance(full_) > room) f.setPixelSize(--px);
  // Font and text are set only when they differ, since each set can start another layout pass.
  if (f.pixelSize() != font().pixelSize()) setFont(f);
  const QString shown = QFontMetrics(f).horizontalAdvance(full_) > room
                            ? QFontMetrics(f).elidedText(full_, Qt::ElideRight, room)
                            : full_;
  if (shown != text()) setText(shown);
  ui::setPlainToolTip(this, shown == full_ ? QString() : full_);
}

FittingLabel* boldFigure(const QString& text, int pixelSize, int minPixelSize, const QColor& color) {
  auto* l = new FittingLabel(text, pixelSize, minPixelSize);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  return l;
}
