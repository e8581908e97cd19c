// Containers that slide their child vertically once, in 500 ms, when first shown: down into
// place from `start` pixels away, or up from its place to `end` pixels away.
#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class AnimatedSlideBase : public QWidget {
  Q_OBJECT
 public:
  // The child's current vertical offset from its place (downwards positive).
  double transladar() const;
  QWidget* child() const { return child_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  AnimatedSlideBase(QWidget* child, double from, double to, QWidget* parent);
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void place();
  QPointer<QWidget> child_;
  QVariantAnimation oAnimationController_;
  bool started_ = false;
};

class AnimatedSomethingPushDownPage : public AnimatedSlideBase {
  Q_OBJECT
 public:
  // `end` and `duration` are accepted for the callers' sake and not used: the child always
  // comes from `start` to its place in 500 ms.
  AnimatedSomethingPushDownPage(QWidget* child, double start, double end, int duration, QWidget* parent = nullptr);
};
