#include "presentation/widgets/flip_card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>

FlipCard::FlipCard(QWidget* front, QWidget* back, QWidget* parent) : QWidget(parent), front_(front), back_(back) {
  setObjectName(QStringLiteral("flipCard"));
  setCursor(Qt::PointingHandCursor);
  front_->setParent(this);
  back_->setParent(this);
  back_->hide();
  front_->show();
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setDuration(1000);
  animation_.setEasingCurve(QEasingCurve::InOutSine);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(&animation_, &QVariantAnimation::finished, this, [this] { finish(); });
}

QSize FlipCard::sizeHint() const { return front_->sizeHint(); }
QSize FlipCard::minimumSizeHint() const { return front_->minimumSizeHint(); }

void FlipCard::resizeEvent(QResizeEvent*) {
  // Both faces always have the card's size, so the back takes the size of the front.
  front_->setGeometry(rect());
  back_->setGeometry(rect());
}

void FlipCard::toggle() {
  if (isFlipping()) return;
  QWidget* shown = front_side_ ? front_ : back_;
  QWidget* next = front_side_ ? back_ : front_;
  from_ = shown->grab();
  to_ = next->grab();
  shown->hide();
  front_side_ = !front_side_;
  animation_.start();
  update();
}

void FlipCard::finish() {
  from_ = {};
  to_ = {};
  (front_side_ ? front_ : back_)->show();
  emit flipped(front_side_);
  update();
}

void FlipCard::mousePressEvent(QMouseEvent* e) {
  // Presses that a face's control takes never arrive here.
  pressed_ = e->button() == Qt::LeftButton;
}

void FlipCard::mouseReleaseEvent(QMouseEvent* e) {
  const bool tap = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (tap) toggle();
}

void FlipCard::paintEvent(QPaintEvent*) {
  if (!isFlipping()) return;
  const qreal t = animation_.currentValue().toReal();
  // Turning about the vertical axis: the old face goes edge-on at half time, the new one
  // comes round from there.
  const bool firstHalf = t < 0.5;
  const qreal angle = firstHalf ? t * 180.0 : t * 180.0 - 180.0;
  const QPixmap& face = firstHalf ? from_ : to_;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = QRectF(rect()).center();
  QTransform m;
  m.translate(c.x(), c.y());
  m.rotate(angle, Qt::YAxis);
  m.translate(-c.x(), -c.y());
  p.setTransform(m);
  p.drawPixmap(rect(), face);
}
