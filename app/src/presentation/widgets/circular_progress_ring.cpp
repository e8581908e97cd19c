#include "presentation/widgets/circular_progress_ring.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>
#include <cmath>

CircularProgressRing::CircularProgressRing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("progressRing"));
  setMinimumSize(40, 40);
  animation_.setDuration(1000);
  // The usual ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
  animation_.setEasingCurve(curve);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    shown_ = v.toDouble();
    update();
  });
}

double CircularProgressRing::sweepOf(double fraction) {
  if (!std::isfinite(fraction) || fraction <= 0) return 0.0;
  return std::min(fraction, 1.0);
}

void CircularProgressRing::setFraction(double fraction) {
  if (!std::isfinite(fraction)) fraction = 0.0;
  if (fraction == target_) return;
  target_ = fraction;
  if (started_) animateTo(target_);
}

void CircularProgressRing::animateTo(double target) {
  animation_.stop();
  animation_.setStartValue(shown_);
  animation_.setEndValue(target);
  animation_.start();
}

void CircularProgressRing::showEvent(QShowEvent*) {
  if (started_) return;
  started_ = true;
  animateTo(target_);
}

void CircularProgressRing::setCenterText(const QString& text) {
  text_ = text;
  update();
}

void CircularProgressRing::setLineWidth(qreal width) {
  lineWidth_ = width;
  update();
}

void CircularProgressRing::setColors(const QColor& arc, const QColor& track) {
  arc_ = arc;
  track_ = track;
  update();
}

void CircularProgressRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(width(), height()) - lineWidth_;
  if (side <= 0) return;
  const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  QPen pen(track_, lineWidth_);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawEllipse(box);
  const double sweep = sweepOf(shown_);
  if (sweep > 0) {
    pen.setColor(arc_);
    pen.setCapStyle(sweep >= 1.0 ? Qt::FlatCap : Qt::RoundCap);
    p.setPen(pen);
    // Qt counts angles counter-clockwise from 3 o'clock, in 1/16 degree.
    p.drawArc(box, 90 * 16, -int(std::lround(sweep * 360.0 * 16)));
  }
  if (!text_.isEmpty()) {
    QFont f = font();
    f.setPixelSize(std::max(10, int(side / 5.5)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(theme::text);
    p.drawText(box, Qt::AlignCenter, text_);
  }
}
