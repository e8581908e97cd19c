/*
 * Slides a child widget vertically inside a container the first time the container is shown. The
 * base class owns the animation and place(), through which animation steps, shows and resizes all
 * go, so the child's position is computed in one spot. The two subclasses choose only the start
 * and end offsets.
 */
#include "presentation/widgets/animated_something_push_down_page.h"

#include "presentation/widgets/animated_something_push_up_page.h"

AnimatedSlideBase::AnimatedSlideBase(QWidget* child, double from, double to, QWidget* parent)
    : QWidget(parent), child_(child) {
  if (child_) child_->setParent(this);
  oAnimationController_.setDuration(500);
  oAnimationController_.setStartValue(from);
  oAnimationController_.setEndValue(to);
  oAnimationController_.setEasingCurve(QEasingCurve::Linear);
  connect(&oAnimationController_, &QVariantAnimation::valueChanged, this, [this] { place(); });
}

double AnimatedSlideBase::transladar() const {
  if (!started_) return oAnimationController_.startValue().toDouble();
  return oAnimationController_.currentValue().toDouble();
}

QSize AnimatedSlideBase::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }
QSize AnimatedSlideBase::minimumSizeHint() const { return child_ ? child_->minimumSizeHint() : QSize(); }

void AnimatedSlideBase::showEvent(QShowEvent*) {
  if (!started_) {
    // The flag goes up before start(), because place() may run from within it and transladar()
    // reads the running value only once the flag is set. A later show does not replay the slide.
    started_ = true;
    oAnimationController_.start();
  }
  place();
}

void AnimatedSlideBase::resizeEvent(QResizeEvent*) { place(); }

// The child keeps the container's full size, so at an offset of 30 its lowest 30 pixels are cut
// off.
void AnimatedSlideBase::place() {
  if (child_) child_->setGeometry(0, int(std::lround(transladar())), width(), height());
}

AnimatedSomethingPushDownPage::AnimatedSomethingPushDownPage(QWidget* child, double start, double, int,
                                                             QWidget* parent)
    : AnimatedSlideBase(child, start, 0.0, parent) {
  setObjectName(QStringLiteral("AnimatedSomethingPushDownPage"));
}

AnimatedSomethingPushUpPage::AnimatedSomethingPushUpPage(QWidget* child, double, double end, int, QWidget* parent)
    : AnimatedSlideBase(child, 0.0, end, parent) {
  setObjectName(QStringLiteral("AnimatedSomethingPushUpPage"));
}
