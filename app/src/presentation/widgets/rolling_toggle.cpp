/*
 * Draws a two-position switch and rolls its indicator between the positions. index_ holds the
 * chosen position and changes at once, while knob_ is the drawn position and follows through the
 * animation, so currentText() reads index_ and painting reads knob_. Mouse and keys both go
 * through toggle(), which emits changed; setCurrentText() moves both values together without a
 * roll.
 */
#include "presentation/widgets/rolling_toggle.h"

#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RollingToggle::RollingToggle(Position first, Position second, QWidget* parent)
    : QWidget(parent), positions_{std::move(first), std::move(second)} {
  setObjectName(QStringLiteral("rollingToggle"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(48);
  animation_.setDuration(300);
  // OutBack runs a little past the end value before settling, so knob_ can briefly lie outside 0
  // to 1.
  animation_.setEasingCurve(QEasingCurve::OutBack);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    knob_ = v.toReal();
    update();
  });
}

QString RollingToggle::currentText() const { return positions_[index_].text; }

void RollingToggle::setCurrentText(const QString& text) {
  for (int i = 0; i < 2; ++i)
    if (positions_[i].text == text) {
      // A roll still running would overwrite knob_ on its next step, so it stops first.
      animation_.stop();
      index_ = i;
      knob_ = i;
      update();
    }
}

void RollingToggle::toggle() {
  index_ = 1 - index_;
  animation_.stop();
  // Starting from knob_ and not from the old index lets a toggle in mid-roll turn back from where
  // the indicator stands, without a jump.
  animation_.setStartValue(knob_);
  animation_.setEndValue(qreal(index_));
  animation_.start();
  emit changed(currentText());
}

void RollingToggle::mouseReleaseEvent(QMouseEvent* e) {
  // Releasing outside the widget cancels the click.
  if (rect().contains(e->position().toPoint())) toggle();
}

void RollingToggle::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    toggle();
  else
    QWidget::keyPressEvent(e);
}

void RollingToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF outer = QRectF(rect()).adjusted(3, 3, -3, -5);
  const qreal radius = outer.height() / 2;
  // The white track with a faint outline.
  QPainterPath track;
  track.addRoundedRect(outer, radius, radius);
  p.fillPath(track, theme::surface);
  p.setPen(QPen(theme::shade(30), 1));
  p.drawPath(track);

  // The rolling indicator under the current position, with its soft shadow.
  const qreal half = outer.width() / 2;
  const QRectF knob(outer.left() + knob_ * half, outer.top(), half, outer.height());
  for (int i = 3; i >= 1; --i) {
    QPainterPath shadow;
    shadow.addRoundedRect(knob.translated(0, 1.5).adjusted(-i * 0.7, -i * 0.3, i * 0.7, i * 0.9), radius, radius);
    p.fillPath(shadow, theme::shade(14));
  }
  QPainterPath indicator;
  indicator.addRoundedRect(knob, radius, radius);
  p.fillPath(indicator, theme::brand);

  QFont f = font();
  f.setPixelSize(12);
  p.setFont(f);
  const QFontMetrics fm(f);
  for (int i = 0; i < 2; ++i) {
    const QRectF cell(outer.left() + i * half, outer.top(), half, outer.height());
    const QPixmap icon = symbolIcon(positions_[i].symbol, 14, theme::palette::black);
    const int textWidth = fm.horizontalAdvance(positions_[i].text);
    const qreal contentWidth = 14 + 5 + textWidth;
    // Icon, gap and text are centred as one block, but start at least 8 px in. In a 117 px cell a
    // 50 px text makes a 69 px block that starts at 24.
    const qreal x = cell.left() + std::max<qreal>(8, (cell.width() - contentWidth) / 2);
    p.drawPixmap(QPointF(x, cell.center().y() - 7), icon);
    p.setPen(theme::palette::black);
    p.drawText(QRectF(x + 19, cell.top(), cell.right() - x - 19 - 8, cell.height()), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(positions_[i].text, Qt::ElideRight, int(cell.right() - x - 27)));
  }
}
