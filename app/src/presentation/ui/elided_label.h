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
  void setMaxLines(int maxLines);
  int maxLines() const { return maxLines_; }
  const QString& fullText() const { return full_; }
  // The lines shown at a width.
  QString clamped(int width) const;

  // The last line cut where the width ends (a name that reads on to the ellipsis) rather
  // than after its last whole word, the default.
  void setElideAnywhere(bool anywhere);
  // A word longer than the width (an e-mail address) breaks inside it onto the next lines,
  // instead of being cut on its first.
  void setBreaksLongWords(bool breaks);
  // Asks for the whole text's width and gives way down to the ellipsis (a label sharing a row
  // with others), instead of taking whatever width the layout hands it.
  void setHugsText(bool hugs);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void fit();

  QString full_;
  int maxLines_;
  bool anywhere_ = false;
  bool breaksWords_ = false;
  bool hugs_ = false;
};
