// A rolling two-position toggle: each position shows an icon and its text; a brand-yellow
// indicator with a soft shadow rolls under the current one. A click (or the space key)
// rolls it to the other position.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class RollingToggle : public QWidget {
  Q_OBJECT
 public:
  struct Position {
    QString text;
    QString symbol;  // an icon of the icon set
  };

  RollingToggle(Position first, Position second, QWidget* parent = nullptr);

  int currentIndex() const { return index_; }
  QString currentText() const;
  // Shows a position without emitting changed; a text of neither position is ignored.
  void setCurrentText(const QString& text);
  void toggle();

  QSize sizeHint() const override { return {240, 48}; }
  QSize minimumSizeHint() const override { return {160, 40}; }

 signals:
  void changed(const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  Position positions_[2];
  int index_ = 0;
  qreal knob_ = 0;  // 0: first position, 1: second
  QVariantAnimation animation_;
};
