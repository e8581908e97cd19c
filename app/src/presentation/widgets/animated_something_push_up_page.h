#pragma once

#include "presentation/widgets/animated_something_push_down_page.h"

class AnimatedSomethingPushUpPage : public AnimatedSlideBase {
  Q_OBJECT
 public:
  // `start` and `duration` are accepted for the callers' sake and not used: the child always
  // goes from its place to `end` in 500 ms.
  AnimatedSomethingPushUpPage(QWidget* child, double start, double end, int duration, QWidget* parent = nullptr);
};
