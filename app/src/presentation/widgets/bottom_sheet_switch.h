// An on/off switch in the brand yellow, and the edit sheets' switch row that keeps its own
// value and reports each change.
#pragma once

#include "presentation/widgets/sheet_value_row.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

// The switch control. By default a click flips it; a controlled one only emits requested()
// and waits for its owner to call setChecked().
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  void setControlled(bool controlled) { controlled_ = controlled; }
  QSize sizeHint() const override { return {48, 32}; }

 signals:
  void requested(bool value);

 protected:
  void paintEvent(QPaintEvent*) override;
  void nextCheckState() override;
  void checkStateSet() override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  bool controlled_ = false;
  QVariantAnimation knob_;
};

class BottomSheetSwitch : public SheetValueRow {
  Q_OBJECT
 public:
  BottomSheetSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
  bool switchValue() const { return value(); }
  ToggleSwitch* control() const { return static_cast<ToggleSwitch*>(button()); }
};
