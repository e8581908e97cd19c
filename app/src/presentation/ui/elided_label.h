// The label for outside text that may not fit: plain text in at most `maxLines` lines (one by
// default) at the width the label is given; the last line ends in an ellipsis when the text
// goes on, and so does a word longer than the width. The whole text is the tooltip, shown
// literally.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(const QString& full = {}, int maxLines = 1, QWidget* parent = nullptr);

  void setFullText(const QString& full);
  const QString& fullText() const { return full_; }
  // Where the last line is cut when the text goes on: after its last whole word (the
  // default), or wherever the width ends (a name that reads on to the ellipsis).
  enum class Cut { AtWord, Anywhere };
  void setCut(Cut cut);
  // The lines shown at a width.
  QString clamped(int width) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fit();

  QString full_;
  int maxLines_;
  Cut cut_ = Cut::AtWord;
};
