// A two-state check box in the brand yellow, and the edit sheets' check row that keeps its
// own value and reports each change.
#pragma once

#include "presentation/widgets/sheet_value_row.h"

#include <QAbstractButton>
#include <QRectF>

#include <functional>

class QPainter;

// Paints the brand check box into `box` (18 x 18 looks right): yellow with a white tick when
// checked, a grey outline when not.
void paintCheckBox(QPainter& painter, const QRectF& box, bool checked);

class CheckMark : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CheckMark(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {32, 32}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class BottomSheetCheck : public SheetValueRow {
  Q_OBJECT
 public:
  BottomSheetCheck(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
  bool checkValue() const { return value(); }
  CheckMark* control() const { return static_cast<CheckMark*>(button()); }
};
