// Moving progress indicators: a circular spinner and an indeterminate horizontal bar. Both
// animate only while shown.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class CircularProgressIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit CircularProgressIndicator(QWidget* parent = nullptr, qreal strokeWidth = 4,
                                     QColor color = theme::brand);
  QSize sizeHint() const override { return {36, 36}; }
  // Follows the show and hide events, since nothing else starts or stops the animation.
  bool isAnimating() const { return animation_.state() == QAbstractAnimation::Running; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  qreal stroke_;
  QColor color_;
  // Held by value, so it ends with the widget. The constructor only configures it; the first show
  // event sets it running.
  QVariantAnimation animation_;
};

class LinearProgressIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit LinearProgressIndicator(QWidget* parent = nullptr, QColor color = theme::brand,
                                   QColor track = theme::palette::grey200);
  // Only the width is a preference: the constructor fixes the height at 4 and lets the bar expand
  // sideways.
  QSize sizeHint() const override { return {200, 4}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  QColor color_;
  QColor track_;
  // One pass takes 1800 ms, and paintEvent turns its value into the segment's left edge.
  QVariantAnimation animation_;
};
