// The row of an edit sheet that holds one two-state control: it keeps the control's value and
// reports each change.
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class SheetValueRow : public QWidget {
 public:
  // Takes `control` (checkable), set to `value`.
  SheetValueRow(QAbstractButton* control, bool value, std::function<void(bool)> onChanged, QWidget* parent);

 protected:
  bool value() const { return value_; }
  QAbstractButton* button() const { return control_; }

 private:
  bool value_;
  std::function<void(bool)> onChanged_;
  QAbstractButton* control_;
};
