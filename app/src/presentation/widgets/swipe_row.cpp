/*
 * Lets a row's child be dragged sideways over a coloured band and turns a drag that goes far
 * enough into a swipe. Mouse events of the child and its descendants come through eventFilter(),
 * which moves offset_; release() then slides the child back or all the way out. Without confirm_ a
 * swipe only emits swiped; with it, awaiting_ blocks the mouse until the answer either hides the
 * row and emits dismissed or slides the child back.
 */
#include "presentation/widgets/swipe_row.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kDragStart = 12;  // pixels sideways before a press becomes a drag
}

SwipeRow::SwipeRow(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  child_->setParent(this);
  child_->move(0, 0);
  child_->show();
  watch(child_);
  setSizePolicy(child_->sizePolicy());
  animation_.setDuration(200);
  // OutCubic does not overshoot, so a slide back to 0 stays on the side it came from, where
  // paintEvent() has a background to use.
  animation_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toInt()); });
}

// Giving a direction a background is also what permits swiping that way, see allows().
void SwipeRow::setBackground(Direction direction, Background background) {
  (direction == Direction::EndToStart ? endToStart_ : startToEnd_) = std::move(background);
}

bool SwipeRow::allows(Direction direction) const {
  return direction == Direction::EndToStart ? endToStart_.has_value() : startToEnd_.has_value();
}

void SwipeRow::setConfirm(std::function<RouteResult(Direction)> confirm) { confirm_ = std::move(confirm); }

// No layout holds the child, so its size wishes are passed on by hand.
QSize SwipeRow::sizeHint() const { return child_->sizeHint(); }
QSize SwipeRow::minimumSizeHint() const { return child_->minimumSizeHint(); }
bool SwipeRow::hasHeightForWidth() const { return child_->hasHeightForWidth(); }
int SwipeRow::heightForWidth(int width) const { return child_->heightForWidth(width); }

void SwipeRow::resizeEvent(QResizeEvent*) { child_->setGeometry(offset_, 0, width(), height()); }

bool SwipeRow::event(QEvent* event) {
  // The child's size changed (a row that lost or gained a line): without a layout of our own
  // nobody else tells the list, which would keep the first height.
  if (event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::event(event);
}

void SwipeRow::showEvent(QShowEvent* event) {
  // Changes made while hidden sent no request.
  updateGeometry();
  QWidget::showEvent(event);
}

// Mouse events go to the innermost widget under the pointer, so a filter on the child alone would
// miss presses that its own children accept.
void SwipeRow::watch(QObject* object) {
  object->installEventFilter(this);
  for (QObject* c : object->children())
    if (c->isWidgetType()) watch(c);
}

void SwipeRow::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (event->added() && event->child()->isWidgetType() && event->child() != child_) watch(event->child());
}

void SwipeRow::setOffset(int offset) {
  offset_ = offset;
  child_->setGeometry(offset_, 0, width(), height());
  update();
}

void SwipeRow::animateTo(int target, std::function<void()> then) {
  animation_.stop();
  // Drops a follow-up left by a slide that was cut short; otherwise it would run when this one
  // finishes.
  disconnect(&animation_, &QVariantAnimation::finished, this, nullptr);
  animation_.setStartValue(offset_);
  animation_.setEndValue(target);
  if (then) connect(&animation_, &QVariantAnimation::finished, this, [then] { then(); }, Qt::SingleShotConnection);
  animation_.start();
}

void SwipeRow::swipe(Direction direction) {
  if (!allows(direction) || awaiting_) return;
  if (!confirm_) {
    animateTo(0);
    emit swiped(direction);
    return;
  }
  animation_.stop();
  setOffset(direction == Direction::EndToStart ? -width() : width());
  askConfirm(direction);
}

void SwipeRow::askConfirm(Direction direction) {
  // Already set when release() leads here, but not when swipe() does.
  awaiting_ = true;
  const RouteResult answer = confirm_(direction);
  answer.then(this, [this, direction](const QVariant& v) {
    awaiting_ = false;
    if (v.toBool()) {
      hide();
      emit dismissed(direction);
    } else {
      animateTo(0);
    }
  });
}

void SwipeRow::release() {
  // With a threshold_ of 0.5, say, and a width of 300, a drag of 150 px or more counts.
  const bool completed = std::abs(offset_) >= threshold_ * width();
  const Direction direction = offset_ < 0 ? Direction::EndToStart : Direction::StartToEnd;
  if (!completed || !allows(direction)) {
    animateTo(0);
  } else if (!confirm_) {
    animateTo(0);
    emit swiped(direction);
  } else {
    awaiting_ = true;  // no more drags while it slides out and asks
    animateTo(direction == Direction::EndToStart ? -width() : width(), [this, direction] { askConfirm(direction); });
  }
}

bool SwipeRow::eventFilter(QObject* watched, QEvent* event) {
  if (awaiting_) {
    // While the confirmation is open the row does not react.
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
           event->type() == QEvent::MouseButtonRelease;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      pressed_ = true;
      dragging_ = false;
      // Global coordinates, because the child moves under the pointer during a drag and its local
      // ones would shift with it.
      pressPos_ = e->globalPosition().toPoint();
      // A row caught in mid-slide is dragged on from where it stands.
      pressOffset_ = offset_;
      animation_.stop();
      break;
    }
    case QEvent::MouseMove: {
      if (!pressed_) break;
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint delta = e->globalPosition().toPoint() - pressPos_;
      if (!dragging_) {
        // A move of 15 across and 10 down starts a drag; 15 across and 20 down does not and is
        // left to the widgets.
        if (std::abs(delta.x()) < kDragStart || std::abs(delta.x()) < std::abs(delta.y())) break;
        dragging_ = true;
        // The button has already taken the press. It is let up here and the mouse release is
        // swallowed below, so a drag does not end in a click.
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) button->setDown(false);
      }
      int next = pressOffset_ + delta.x();
      // Keeps the child from moving toward a side without a background; paintEvent() relies on
      // this when it picks one by the sign of offset_.
      if (next < 0 && !endToStart_) next = 0;
      if (next > 0 && !startToEnd_) next = 0;
      setOffset(next);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!pressed_) break;
      pressed_ = false;
      if (dragging_) {
        dragging_ = false;
        release();
        return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void SwipeRow::paintEvent(QPaintEvent*) {
  if (offset_ == 0) return;
  const Background& bg = offset_ < 0 ? *endToStart_ : *startToEnd_;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath band;
  band.addRoundedRect(QRectF(rect()), bg.radius, bg.radius);
  p.fillPath(band, bg.color);

  QFont f = font();
  f.setPixelSize(bg.labelPixelSize);
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics fm(f);
  const int textWidth = bg.label.isEmpty() ? 0 : fm.horizontalAdvance(bg.label);
  // A pixmap's width counts device pixels: 48 at a ratio of 2 is drawn 24 wide.
  const int iconSize = bg.icon.isNull() ? 0 : int(bg.icon.width() / bg.icon.devicePixelRatio());
  const int gap = (iconSize && textWidth) ? 8 : 0;
  // A 24 px icon and a 60 px label take 92 px side by side and 60 stacked. Side by side in a 300
  // px row, the block starts at 188 when offset_ is negative and at 20 otherwise.
  const int blockWidth = bg.iconAboveLabel ? std::max(iconSize, textWidth) : iconSize + gap + textWidth;
  const int margin = 20;
  const int left = offset_ < 0 ? width() - margin - blockWidth : margin;
  const int cy = height() / 2;
  p.setPen(bg.textColor);
  if (bg.iconAboveLabel) {
    const int total = iconSize + (textWidth ? 5 + fm.height() : 0);
    int y = cy - total / 2;
    if (iconSize) p.drawPixmap(left + (blockWidth - iconSize) / 2, y, bg.icon);
    y += iconSize + 5;
    if (textWidth) p.drawText(QRect(left, y, blockWidth, fm.height()), Qt::AlignCenter, bg.label);
  } else {
    if (iconSize) p.drawPixmap(left, cy - iconSize / 2, bg.icon);
    if (textWidth)
      p.drawText(QRect(left + iconSize + gap, cy - fm.height() / 2, textWidth, fm.height()), Qt::AlignCenter,
                 bg.label);
  }
}
