// A one-line label for a large figure: its font shrinks, down to a floor, so that the whole
// figure stays within the width it is given; below the floor it ends in an ellipsis.
// Plain text only.
#pragma once

#include <QColor>
#include <QLabel>

class FittingLabel : public QLabel {
 public:
  FittingLabel(const QString& text, int pixelSize, int minPixelSize, QWidget* parent = nullptr);

  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  // The pixel size the text is drawn at now.
  int shownPixelSize() const { return font().pixelSize(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fit();

  QString full_;
  int pixelSize_;
  int minPixelSize_;
};

// A large figure: bold, centred, in `color`.
FittingLabel* boldFigure(const QString& text, int pixelSize, int minPixelSize, const QColor& color);
