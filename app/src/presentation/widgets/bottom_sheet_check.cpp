#include "presentation/widgets/bottom_sheet_check.h"

#include "core/config/constants.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

CheckMark::CheckMark(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(sizeHint());
}

void CheckMark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(QPointF(7, 7), QSizeF(18, 18));
  if (hasFocus() || underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF9, 0xA8, 0x25, 40));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
  paintCheckBox(p, box, isChecked());
}

void paintCheckBox(QPainter& p, const QRectF& box, bool checked) {
  if (checked) {
    p.setPen(Qt::NoPen);
    p.setBrush(colorAmarilloZorp);
    p.drawRoundedRect(box, 2.5, 2.5);
    QPainterPath tick;
    tick.moveTo(box.left() + 4, box.top() + 9.5);
    tick.lineTo(box.left() + 7.5, box.top() + 13);
    tick.lineTo(box.left() + 14.5, box.top() + 5.5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else {
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
  }
}

BottomSheetCheck::BottomSheetCheck(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), checkValue_(value), onChanged_(std::move(onChanged)), check_(new CheckMark(this)) {
  setObjectName(QStringLiteral("BottomSheetCheck"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(check_);
  check_->setChecked(value);
  connect(check_, &QAbstractButton::toggled, this, [this](bool v) {
    checkValue_ = v;
    if (onChanged_) onChanged_(v);
  });
}
