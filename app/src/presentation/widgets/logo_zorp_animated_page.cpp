/*
 * Draws the logo at an angle read from a clock, using pictures rotated once and then kept. Showing
 * the widget starts the ticker; each tick compares the current step with the one last painted and
 * asks for a paint when they differ. Late ticks skip steps but never slow the movement.
 */
#include "presentation/widgets/logo_zorp_animated_page.h"

#include "core/assets.h"
#include "presentation/ui/theme.h"

#include <QPainter>

#include <cmath>

LogoZorpAnimatedPage::LogoZorpAnimatedPage(QWidget* parent)
    : QWidget(parent), logo_(assetPath(QStringLiteral("lib/src/assets/logo.png"))), background_(theme::surface) {
  setObjectName(QStringLiteral("LogoZorpAnimatedPage"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
  // Its own background: a frame repaints the logo alone, not the page below it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ticker_.setTimerType(Qt::PreciseTimer);
  ticker_.setInterval(kFrameMs);
  connect(&ticker_, &QTimer::timeout, this, &LogoZorpAnimatedPage::follow);
}

void LogoZorpAnimatedPage::setBackground(const QColor& color) {
  background_ = color;
  update();
}

namespace {
constexpr double kAmplitude = 0.2;  // radians
constexpr qint64 kMoveMs = 100;
constexpr double kStep = 0.01;  // radians
int stepOf(double angle) { return int(std::lround(angle / kStep)); }
}  // namespace

// At 250 ms the third move (2) is half done, so the angle is -0.1 rad, step -10. Before the first
// show it is 0.
double LogoZorpAnimatedPage::vibrar() const {
  if (!clock_.isValid()) return 0;
  // Four moves of 100 ms: out to +0.2 and back, out to -0.2 and back.
  const qint64 t = clock_.elapsed() % (4 * kMoveMs);
  const qint64 move = t / kMoveMs;
  const double along = double(t % kMoveMs) / double(kMoveMs);
  const double out = move % 2 == 0 ? along : 1.0 - along;
  return (move < 2 ? kAmplitude : -kAmplitude) * out;
}

// A later show does not restart the clock: the angle goes on as if the logo had rocked while
// hidden.
void LogoZorpAnimatedPage::showEvent(QShowEvent*) {
  if (!clock_.isValid()) clock_.start();
  ticker_.start();
}

void LogoZorpAnimatedPage::hideEvent(QHideEvent*) { ticker_.stop(); }

void LogoZorpAnimatedPage::follow() {
  if (stepOf(vibrar()) != paintedStep_) update();
}

// The reference points into frames_, so use it before the next call, which may clear or grow the
// hash. Steps run from -20 to 20: at most 41 pictures.
const QPixmap& LogoZorpAnimatedPage::frame(int step) {
  const qreal dpr = devicePixelRatioF();
  if (dpr != framesRatio_) {
    frames_.clear();
    framesRatio_ = dpr;
  }
  auto it = frames_.find(step);
  if (it != frames_.end()) return *it;
  QPixmap f(size() * dpr);
  f.setDevicePixelRatio(dpr);
  f.fill(Qt::transparent);
  if (!logo_.isNull()) {
    QPainter p(&f);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF s = QSizeF(logo_.size()).scaled(100, 1000, Qt::KeepAspectRatio);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(step * kStep * 180.0 / M_PI);
    p.drawPixmap(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), logo_, QRectF(logo_.rect()));
  }
  return *frames_.insert(step, f);
}

void LogoZorpAnimatedPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // WA_OpaquePaintEvent makes Qt clear nothing, and the frames are transparent around the logo, so
  // the whole rectangle must be filled on each paint.
  p.fillRect(rect(), background_);
  paintedStep_ = stepOf(vibrar());
  p.drawPixmap(0, 0, frame(paintedStep_));
}
