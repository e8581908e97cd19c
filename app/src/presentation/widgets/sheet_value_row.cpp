/*
 * Fits a button into a margin-free row and mirrors its checked state in value_.
 */
#include "presentation/widgets/sheet_value_row.h"

#include <QHBoxLayout>

SheetValueRow::SheetValueRow(QAbstractButton* control, bool value, std::function<void(bool)> onChanged,
                             QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)), control_(control) {
  control_->setParent(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(control_);
  // Set before the connection is made, so the starting value is not reported as a change.
  control_->setChecked(value);
  connect(control_, &QAbstractButton::toggled, this, [this](bool v) {
    value_ = v;
    if (onChanged_) onChanged_(v);
  });
}
