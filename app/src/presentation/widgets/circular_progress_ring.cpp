/*
 * Paints a ring with an animated arc and a fitted text in its centre. target_ is the fraction last
 * asked for and shown_ the one being painted; the animation carries the second to the first.
 * Before the first show setFraction() only stores the target, and showEvent() then starts the
 * growth from 0. Fractions above 1 are stored as given and limited only when painted.
 */
#include "presentation/widgets/circular_progress_ring.h"

#include <QEasingCurve>
#include <QFontMetricsF>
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

// With a target of 1.5 the arc closes once shown_ reaches 1 and stays full while the animation
// runs on.
double CircularProgressRing::sweepOf(double fraction) {
  if (!std::isfinite(fraction) || fraction <= 0) return 0.0;
  return std::min(fraction, 1.0);
}

void CircularProgressRing::setFraction(double fraction) {
  if (!std::isfinite(fraction)) fraction = 0.0;
  // An equal fraction must not restart a running animation. Replacing NaN by 0 first matters here,
  // since NaN never equals itself.
  if (fraction == target_) return;
  target_ = fraction;
  if (started_) animateTo(target_);
}

void CircularProgressRing::animateTo(double target) {
  animation_.stop();
  // Starts from what is painted now, so a new target during an animation causes no jump.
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
  // The pen is centred on this box's edge: at 100 x 100 with a line of 10 the box is 90 wide and
  // starts at 5, so the stroke just touches the widget's border.
  const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  QPen pen(track_, lineWidth_);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawEllipse(box);
  // A fraction of 0.25 becomes 1440 sixteenths of a degree, negated below to run clockwise from
  // the top.
  const double sweep = sweepOf(shown_);
  if (sweep > 0) {
    pen.setColor(arc_);
    // A full circle has no ends to round.
    pen.setCapStyle(sweep >= 1.0 ? Qt::FlatCap : Qt::RoundCap);
    p.setPen(pen);
    // Qt counts angles counter-clockwise from 3 o'clock, in 1/16 degree.
    p.drawArc(box, 90 * 16, -int(std::lround(sweep * 360.0 * 16)));
  }
  if (!text_.isEmpty()) {
    const QFont f = textFont();
    p.setFont(f);
    p.setPen(theme::text);
    const QFontMetricsF fm(f);
    // Below the smallest size the text ends in an ellipsis within the circle.
    const QString shown = fm.elidedText(text_, Qt::ElideRight, innerTextWidth(fm.height()));
    p.drawText(box, Qt::AlignCenter, shown);
  }
}

qreal CircularProgressRing::innerTextWidth(qreal textHeight) const {
  // The widest line of that height inside the ring's inner edge, less a margin.
  const qreal r = (std::min(width(), height()) - lineWidth_) / 2.0 - lineWidth_ / 2.0 - 2;
  const qreal half = textHeight / 2.0;
  // Half the line, half its height and the radius form a right triangle: r = 38 and a height of 20
  // give about 73. Text taller than the circle gets 0.
  return r > half ? 2 * std::sqrt(r * r - half * half) : 0;
}

QFont CircularProgressRing::textFont() const {
  QFont f = font();
  f.setBold(true);
  const qreal side = std::min(width(), height()) - lineWidth_;
  // The size the ring's width suggests, smaller where the text would pass the circle.
  int px = std::max(10, int(side / 5.5));
  f.setPixelSize(px);
  // Each step narrows the text and also lowers it, which widens the room innerTextWidth() finds. A
  // side of 90 starts at 16 pixels; at the minimum the loop ends even if the text is still too
  // wide, and paintEvent() shortens it.
  while (px > kMinTextPixels) {
    const QFontMetricsF fm(f);
    if (fm.horizontalAdvance(text_) <= innerTextWidth(fm.height())) break;
    f.setPixelSize(--px);
  }
  return f;
}
