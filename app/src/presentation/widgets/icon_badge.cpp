/*
 * Draws an icon with a count badge that pops in and out. setCount() starts an animation only when
 * the badge appears or disappears; each step stores a scale and repaints. The scale, not the
 * count, decides whether the badge is drawn, so it can shrink away after the count is 0.
 */
#include "presentation/widgets/icon_badge.h"

#include "presentation/ui/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

IconBadge::IconBadge(const QPixmap& icon, QWidget* parent) : QWidget(parent), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  animation_.setDuration(500);
  animation_.setEasingCurve(QEasingCurve::OutBack);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // OutBack runs past 1 before it settles, which gives the pop. The floor keeps the scale from
    // turning negative and mirroring the badge.
    scale_ = std::max(0.0, v.toReal());
    update();
  });
}

QSize IconBadge::sizeHint() const {
  const QSize icon = icon_.deviceIndependentSize().toSize();
  // Leaves room for the hover circle: a 24 pixel icon gives 44 by 40, and the circle is 40 across.
  return icon + QSize(20, 16);
}

void IconBadge::setCount(int count) {
  count = std::max(0, count);
  const bool wasShown = count_ > 0;
  count_ = count;
  // Keeps the last positive count, so going from 3 to 0 shrinks a badge that still reads 3.
  if (count > 0) shownCount_ = count;
  const bool shown = count > 0;
  if (shown != wasShown) {
    animation_.stop();
    animation_.setEasingCurve(shown ? QEasingCurve::OutBack : QEasingCurve::InCubic);
    // Starting from the current scale lets a change halfway through carry on without a jump.
    animation_.setStartValue(scale_);
    animation_.setEndValue(shown ? 1.0 : 0.0);
    animation_.start();
  }
  update();
}

void IconBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSizeF iconSize = icon_.deviceIndependentSize();
  const QPointF iconPos((width() - iconSize.width()) / 2, (height() - iconSize.height()) / 2);
  if (hover_) {
    p.setPen(Qt::NoPen);
    p.setBrush(theme::palette::grey200);
    const qreal r = std::max(iconSize.width(), iconSize.height()) / 2 + 8;
    p.drawEllipse(QRectF(rect()).center(), r, r);
  }
  p.drawPixmap(iconPos, icon_);
  if (scale_ <= 0) return;

  const QString text = QString::number(count_ > 0 ? count_ : shownCount_);
  QFont f = font();
  f.setPixelSize(text.size() == 1 ? 13 : 10);
  f.setWeight(text.size() == 1 ? QFont::Medium : QFont::Bold);
  const QFontMetricsF fm(f);
  const qreal h = 18;
  // One digit gives a circle of 18; longer numbers widen it to a pill.
  const qreal w = std::max(h, fm.horizontalAdvance(text) + 8);
  // Centred on the icon's upper right corner.
  const QPointF centre(iconPos.x() + iconSize.width() - 2, iconPos.y() + 3);
  // Moving the origin first makes the badge scale about its own centre.
  p.translate(centre);
  p.scale(scale_, scale_);
  const QRectF badge(-w / 2, -h / 2, w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(theme::danger);
  p.drawRoundedRect(badge, h / 2, h / 2);
  p.setPen(theme::surface);
  p.setFont(f);
  p.drawText(badge, Qt::AlignCenter, text);
}

void IconBadge::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void IconBadge::enterEvent(QEnterEvent*) {
  hover_ = true;
  update();
}

void IconBadge::leaveEvent(QEvent*) {
  hover_ = false;
  update();
}
