/*
 * Draws two endless wait indicators from one looping value. Each widget's animation runs from 0 to
 * 1, every change of value schedules a repaint, and paintEvent derives the shape from the current
 * value alone. Show and hide events start and stop the animation, so a hidden indicator causes no
 * repaints.
 */
#include "presentation/ui/progress_indicators.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
void loopForever(QVariantAnimation& a, int durationMs, QWidget* w) {
  a.setStartValue(0.0);
  a.setEndValue(1.0);
  a.setDuration(durationMs);
  a.setLoopCount(-1);
  // The widget is the connection's context object, so the lambda is never called once the widget
  // is gone.
  QObject::connect(&a, &QVariantAnimation::valueChanged, w, [w] { w->update(); });
}
}  // namespace

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent, qreal strokeWidth, QColor color)
    : QWidget(parent), stroke_(strokeWidth), color_(color) {
  setObjectName(QStringLiteral("circularProgress"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(36, 36);
  loopForever(animation_, 1400, this);
}

void CircularProgressIndicator::showEvent(QShowEvent*) { animation_.start(); }
void CircularProgressIndicator::hideEvent(QHideEvent*) { animation_.stop(); }

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal t = animation_.currentValue().toReal();
  // Room for the stroke plus one pixel per side: 36 - 4 - 2 gives a 30 pixel square at (3, 3).
  const qreal side = std::min(width(), height()) - stroke_ - 2;
  const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
  // The arc grows and shrinks while the whole turns.
  const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
  // Taking off half the sweep keeps the arc's middle at -t * 720, two whole clockwise turns per
  // loop, so the jump from 1 to 0 is not seen. At t = 0.5 the sweep is 270 and the start -495.
  const qreal start = -t * 720 - sweep / 2;
  p.setPen(QPen(color_, stroke_, Qt::SolidLine, Qt::FlatCap));
  // drawArc takes sixteenths of a degree.
  p.drawArc(r, int(start * 16), int(sweep * 16));
}

LinearProgressIndicator::LinearProgressIndicator(QWidget* parent, QColor color, QColor track)
    : QWidget(parent), color_(color), track_(track) {
  setObjectName(QStringLiteral("linearProgress"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(4);
  loopForever(animation_, 1800, this);
}

void LinearProgressIndicator::showEvent(QShowEvent*) { animation_.start(); }
void LinearProgressIndicator::hideEvent(QHideEvent*) { animation_.stop(); }

void LinearProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), track_);
  const qreal t = animation_.currentValue().toReal();
  const qreal w = width();
  // A segment sweeps from the left edge to beyond the right one.
  const qreal len = w * 0.4;
  // At width 200 the segment is 80 long and x runs from -80 to 200, so the loop restarts while it
  // is out of sight.
  const qreal x = -len + (w + len) * t;
  p.fillRect(QRectF(x, 0, len, height()).intersected(QRectF(rect())), color_);
}
