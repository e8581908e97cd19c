// The brand logo rocking left and right without end (the dashboard's title while new orders
// wait): 0.2 rad one way and back, then the other way and back, 100 ms per move. The angle
// follows the clock; the logo is drawn about 30 times a second while it is shown (each frame
// costs the whole way to the screen, and a waiting order may wait for hours), in steps of
// 0.01 rad from frames made once, over a background of its own, and only when the step
// changes, so a frame redraws the logo alone.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class LogoZorpAnimatedPage : public QWidget {
  Q_OBJECT
 public:
  explicit LogoZorpAnimatedPage(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {112, 64}; }
  // The current angle in radians, positive clockwise.
  double vibrar() const;
  bool isRunning() const { return ticker_.isActive(); }
  // The colour of what it stands on (the page's white unless told): under the application's
  // style sheet the window colour of the palette is not the page's.
  void setBackground(const QColor& color);
  const QColor& background() const { return background_; }

  static constexpr int kFrameMs = 33;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void follow();
  const QPixmap& frame(int step);

  QPixmap logo_;
  QColor background_;
  // The logo drawn at each step of the angle, made once per pixel ratio: a paint is a copy.
  QHash<int, QPixmap> frames_;
  qreal framesRatio_ = 0;
  int paintedStep_ = 0;  // the step of the last paint
  QElapsedTimer clock_;  // from the first show
  QTimer ticker_;        // runs while shown: nothing to draw while hidden
};
