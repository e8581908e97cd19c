/*
 * Stacks a page's top bar, body and bottom bar in one column and returns the pieces, so that the
 * page can go on filling them.
 */
#include "presentation/ui/page_frame.h"

#include "presentation/ui/layout.h"
#include "presentation/ui/top_bar.h"
#include "presentation/widgets/navigation_bar_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ui {

PageFrame framePage(QWidget* page, const PageFrameSpec& spec) {
  PageFrame frame;
  frame.column = pageColumn(page);
  frame.topBar = new TopBar;
  if (spec.leading) frame.topBar->setLeading(spec.leading);
  if (!spec.title.isEmpty()) {
    frame.topBar->setTitle(spec.title);
    if (spec.centreTitle) {
      frame.topBar->titleLabel()->setAlignment(Qt::AlignCenter);
      auto* balance = new QWidget;
      const QWidget* leading = frame.topBar->leading();
      QSize size;
      // Equal minimum and maximum sizes mean a fixed size, which is used as it is; otherwise the
      // size hint serves. A leading widget fixed at 48 by 48 gets a blank of 48 by 48 opposite.
      if (leading) size = leading->minimumSize() == leading->maximumSize() ? leading->minimumSize() : leading->sizeHint();
      balance->setFixedSize(size);
      frame.topBar->addAction(balance);
    }
  }
  frame.column->addWidget(frame.topBar);
  if (spec.body) frame.column->addWidget(spec.body, 1);
  if (spec.bottomBar) {
    frame.bottomBar = spec.bottomBar;
    frame.column->addWidget(frame.bottomBar);
  }
  return frame;
}

}  // namespace ui
