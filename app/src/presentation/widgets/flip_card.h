// A card with two faces that turns over horizontally when tapped: the front first, then the
// back, and back again. The back takes the size of the front. A tap that one of the faces'
// own controls takes (a button) runs that control and does not turn the card.
#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class FlipCard : public QWidget {
  Q_OBJECT
 public:
  // Takes both faces.
  FlipCard(QWidget* front, QWidget* back, QWidget* parent = nullptr);

  void setDuration(int ms) { animation_.setDuration(ms); }
  int duration() const { return animation_.duration(); }

  QWidget* front() const { return front_; }
  QWidget* back() const { return back_; }
  bool isFront() const { return front_side_; }
  bool isFlipping() const { return animation_.state() == QAbstractAnimation::Running; }

  // Turns the card over (what a tap does).
  void toggle();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void flipped(bool frontShown);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void finish();

  QWidget* front_;
  QWidget* back_;
  bool front_side_ = true;
  bool pressed_ = false;
  QPixmap from_;
  QPixmap to_;
  QVariantAnimation animation_;
};
