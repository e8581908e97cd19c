// The brand logo rocking left and right without end (the dashboard's title while new orders
// wait): 0.2 rad one way and back, then the other way and back, 100 ms per move. It is drawn
// in steps of 0.01 rad (half a pixel at its tips) and repainted only when the step changes,
// over a background of its own, so a frame redraws the logo alone.
#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class LogoZorpAnimatedPage : public QWidget {
  Q_OBJECT
 public:
  explicit LogoZorpAnimatedPage(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {112, 64}; }
  // The current angle in radians, positive clockwise.
  double vibrar() const;
  bool isRunning() const { return controller_.state() == QAbstractAnimation::Running; }
  // The colour of what it stands on (the page's white unless told): under the application's
  // style sheet the window colour of the palette is not the page's.
  void setBackground(const QColor& color);
  const QColor& background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void onFinished();
  void follow();
  const QPixmap& frame(int step);

  QPixmap logo_;
  QColor background_;
  // The logo drawn at each step of the angle, made once per pixel ratio: a paint is a copy.
  QHash<int, QPixmap> frames_;
  qreal framesRatio_ = 0;
  int paintedStep_ = 0;  // the step of the last paint
  QVariantAnimation controller_;  // 0 -> 1 forwards, back to 0 backwards
  double amplitude_ = 0.2;        // the current leg's outer angle
  bool lado_ = true;              // the side flag: the next leg after a return goes negative
  bool started_ = false;
};
