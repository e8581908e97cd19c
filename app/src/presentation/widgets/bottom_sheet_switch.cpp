/*
 * Paints a switch with a sliding knob and puts it into a sheet row. nextCheckState() either flips
 * the state or, when controlled, only asks the owner for the change, and checkStateSet() slides
 * the knob after setChecked(). Painting follows the animation while it runs and isChecked() when
 * it rests, so the knob ends where the state says.
 */
#include "presentation/widgets/bottom_sheet_switch.h"

#include "presentation/ui/theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
  knob_.setDuration(140);
  knob_.setStartValue(0.0);
  knob_.setEndValue(0.0);
  connect(&knob_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ToggleSwitch::nextCheckState() {
  if (controlled_) {
    emit requested(!isChecked());
    return;
  }
  QAbstractButton::nextCheckState();
}

void ToggleSwitch::checkStateSet() {
  knob_.stop();
  // Starting from the current value lets a change of mind go on smoothly: a knob stopped at 0.6
  // slides back from 0.6. The opposite end is used only if there is no value yet.
  knob_.setStartValue(knob_.currentValue().isValid() ? knob_.currentValue() : QVariant(isChecked() ? 0.0 : 1.0));
  knob_.setEndValue(isChecked() ? 1.0 : 0.0);
  if (isVisible())
    knob_.start();
  else
    knob_.setCurrentTime(knob_.duration());
  update();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  qreal t = knob_.state() == QAbstractAnimation::Running ? knob_.currentValue().toReal() : (isChecked() ? 1.0 : 0.0);
  const QRectF track(6, 9, 36, 14);
  QColor trackColor = isChecked() ? theme::brand : theme::band;
  if (!isChecked()) trackColor = trackColor.darker(104);
  if (!isEnabled()) trackColor.setAlphaF(0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(trackColor);
  p.drawRoundedRect(track, 7, 7);
  // The centre runs from x = 13 when off to x = 35 when on; halfway, t = 0.5 gives 24.
  const QPointF centre(track.left() + 7 + t * (track.width() - 14), track.center().y());
  if (hasFocus()) {
    p.setBrush(theme::shade(20));
    p.drawEllipse(centre, 15, 15);
  }
  // Thumb: white, lifted by a soft shadow.
  p.setBrush(theme::shade(40));
  p.drawEllipse(centre + QPointF(0, 1), 10.5, 10.5);
  p.setBrush(isChecked() ? theme::surface : theme::palette::grey50);
  p.setPen(QPen(theme::shade(isChecked() ? 0 : 30), 1));
  p.drawEllipse(centre, 10, 10);
}

BottomSheetSwitch::BottomSheetSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : SheetValueRow(new ToggleSwitch, value, std::move(onChanged), parent) {
  setObjectName(QStringLiteral("BottomSheetSwitch"));
}
