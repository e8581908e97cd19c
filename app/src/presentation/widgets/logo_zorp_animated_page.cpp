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
  controller_.setDuration(100);
  controller_.setStartValue(0.0);
  controller_.setEndValue(1.0);
  connect(&controller_, &QVariantAnimation::valueChanged, this, &LogoZorpAnimatedPage::follow);
  connect(&controller_, &QAbstractAnimation::finished, this, &LogoZorpAnimatedPage::onFinished);
}

void LogoZorpAnimatedPage::setBackground(const QColor& color) {
  background_ = color;
  update();
}

double LogoZorpAnimatedPage::vibrar() const {
  const QVariant v = controller_.currentValue();
  return amplitude_ * (v.isValid() ? v.toDouble() : 0.0);
}

void LogoZorpAnimatedPage::showEvent(QShowEvent*) {
  if (started_) return;
  started_ = true;
  controller_.setDirection(QAbstractAnimation::Forward);
  controller_.start();
}

void LogoZorpAnimatedPage::onFinished() {
  if (controller_.direction() == QAbstractAnimation::Forward) {
    // At the outer end: back to 0.
    controller_.setDirection(QAbstractAnimation::Backward);
    controller_.start();
    return;
  }
  // Back at 0: the next leg goes to the other side.
  amplitude_ = lado_ ? -0.2 : 0.2;
  lado_ = !lado_;
  controller_.setDirection(QAbstractAnimation::Forward);
  controller_.start();
}

namespace {
constexpr double kStep = 0.01;  // radians
int stepOf(double angle) { return int(std::lround(angle / kStep)); }
}  // namespace

void LogoZorpAnimatedPage::follow() {
  if (stepOf(vibrar()) != paintedStep_) update();
}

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
  p.fillRect(rect(), background_);
  paintedStep_ = stepOf(vibrar());
  p.drawPixmap(0, 0, frame(paintedStep_));
}
