// A drop-down whose shown choice ends in an ellipsis when the box is narrower than it (the
// styles only clip it).
#pragma once

#include <QComboBox>

class ElidingComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

  // The choice as it is drawn at the box's width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
};
