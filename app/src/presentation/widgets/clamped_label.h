// Plain text wrapped at the width the label is given, in at most a number of lines: the last
// one ends in an ellipsis when the text goes on, and so does a word longer than the width.
// The whole text is the tooltip.
#pragma once

#include <QLabel>

class ClampedLabel : public QLabel {
 public:
  ClampedLabel(const QString& full, int maxLines, QWidget* parent = nullptr);

  void setFullText(const QString& full);
  const QString& fullText() const { return full_; }
  // The lines shown at a width.
  QString clamped(int width) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fit();

  QString full_;
  int maxLines_;
};
