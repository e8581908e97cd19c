// A frame that runs its action on a left click released inside it, so a press that slides off
// cancels, as on a button.
#pragma once

#include <QFrame>

#include <functional>

class TapFrame : public QFrame {
 public:
  explicit TapFrame(std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::function<void()> onTap_;
};
