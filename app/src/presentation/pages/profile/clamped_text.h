// Wrapped text of at most a number of lines, the last one ending in an ellipsis when the
// text goes on; lines spaced by a factor of the font's height. Plain text only.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class ClampedText : public QWidget {
 public:
  ClampedText(QString text, int maxLines, qreal lineHeight, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  // Lines drawn at a width, and whether the text was cut.
  int lineCount(int width) const;
  bool isElided(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Laid {
    QStringList lines;
    bool elided = false;
  };
  Laid layoutAt(int width) const;

  QString text_;
  int maxLines_;
  qreal lineHeight_;
};
