// A page's frame: the page on white, the top bar (its leading widget, usually the back
// button, and its title), the body taking the rest, and the bottom bar where a page has one.
#pragma once

#include <QString>

class NavigationBarPage;
class QVBoxLayout;
class QWidget;
class TopBar;

namespace ui {

struct PageFrameSpec {
  QWidget* leading = nullptr;  // null keeps the bar's own back arrow
  QString title;
  // The title in the middle, balanced at the right by a blank of the leading widget's size.
  bool centreTitle = false;
  QWidget* body = nullptr;  // null leaves the column below the bar to the page
  NavigationBarPage* bottomBar = nullptr;  // placed at the foot, where the page has one
};

struct PageFrame {
  QVBoxLayout* column = nullptr;
  TopBar* topBar = nullptr;
  NavigationBarPage* bottomBar = nullptr;
};

PageFrame framePage(QWidget* page, const PageFrameSpec& spec);

}  // namespace ui
