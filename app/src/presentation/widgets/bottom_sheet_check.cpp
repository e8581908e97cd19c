/*
 * Paints a check box and puts it into a sheet row. The box drawing is a free function that needs
 * only a painter and a state, so it also works outside the button; CheckMark adds the focus and
 * hover halo beneath it.
 */
#include "presentation/widgets/bottom_sheet_check.h"

#include "presentation/ui/theme.h"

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
  // Centres the 18-pixel box in the 32-pixel button: 7 + 18 + 7.
  const QRectF box(QPointF(7, 7), QSizeF(18, 18));
  if (hasFocus() || underMouse()) {
    p.setPen(Qt::NoPen);
    p.setBrush(theme::withAlpha(theme::brand, 40));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
  paintCheckBox(p, box, isChecked());
}

void paintCheckBox(QPainter& p, const QRectF& box, bool checked) {
  if (checked) {
    p.setPen(Qt::NoPen);
    p.setBrush(theme::brand);
    p.drawRoundedRect(box, 2.5, 2.5);
    QPainterPath tick;
    // These offsets are fixed pixels and do not scale with the box, so they fit a side of 18.
    tick.moveTo(box.left() + 4, box.top() + 9.5);
    tick.lineTo(box.left() + 7.5, box.top() + 13);
    tick.lineTo(box.left() + 14.5, box.top() + 5.5);
    p.setPen(QPen(theme::surface, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else {
    p.setPen(QPen(theme::textMuted, 2));
    p.setBrush(Qt::NoBrush);
    // Half of the 2-pixel pen falls outside its path; the inset of 1 keeps the outline within the
    // box.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
  }
}

// control() casts the row's button to CheckMark, so the button passed here has to be one.
BottomSheetCheck::BottomSheetCheck(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : SheetValueRow(new CheckMark, value, std::move(onChanged), parent) {
  setObjectName(QStringLiteral("BottomSheetCheck"));
}
