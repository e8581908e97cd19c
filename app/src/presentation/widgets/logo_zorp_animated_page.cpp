#include "presentation/widgets/logo_zorp_animated_page.h"

#include "core/assets.h"

#include <QPainter>

#include <cmath>

LogoZorpAnimatedPage::LogoZorpAnimatedPage(QWidget* parent)
    : QWidget(parent), logo_(assetPath(QStringLiteral("lib/src/assets/logo.png"))) {
  setObjectName(QStringLiteral("LogoZorpAnimatedPage"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
  controller_.setDuration(100);
  controller_.setStartValue(0.0);
  controller_.setEndValue(1.0);
  connect(&controller_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(&controller_, &QAbstractAnimation::finished, this, &LogoZorpAnimatedPage::onFinished);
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

void LogoZorpAnimatedPage::paintEvent(QPaintEvent*) {
  if (logo_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSizeF s = QSizeF(logo_.size()).scaled(100, 1000, Qt::KeepAspectRatio);
  p.translate(width() / 2.0, height() / 2.0);
  p.rotate(vibrar() * 180.0 / M_PI);
  p.drawPixmap(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), logo_, QRectF(logo_.rect()));
}
