/*
 * Stacks leading widgets, sections and trailing widgets in a scrolled column and moves the section
 * headers by hand. Each header is a child of content_ outside the layouts, and a placeholder in
 * its section's box reserves its space. Scrolling, resizing and layout changes of the boxes and
 * headers all lead to placeHeaders(), which puts a header over its placeholder or holds it at the
 * top of the view.
 */
#include "presentation/widgets/sticky_header_list.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A header's height: what it asks for, within its own limits.
int heightOf(const QWidget* header) {
  return std::clamp(header->sizeHint().height(), header->minimumHeight(), header->maximumHeight());
}
}  // namespace

StickyHeaderList::StickyHeaderList(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("stickyContent"));
  column_ = new QVBoxLayout(content_);
  QVBoxLayout* column = column_;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  leading_ = new QVBoxLayout;
  leading_->setSpacing(0);
  sectionsLayout_ = new QVBoxLayout;
  sectionsLayout_->setSpacing(0);
  trailing_ = new QVBoxLayout;
  trailing_->setSpacing(0);
  column->addLayout(leading_);
  column->addLayout(sectionsLayout_);
  column->addLayout(trailing_, 0);
  // A short list keeps its rows at their height: the space left over stays below them.
  column->addStretch(1);
  setWidget(content_);
  content_->installEventFilter(this);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeaders(); });
}

void StickyHeaderList::addLeading(QWidget* widget) { leading_->addWidget(widget); }

void StickyHeaderList::addSection(QWidget* header, const QList<QWidget*>& rows, int gapAfter) {
  Section s;
  auto* box = new QWidget;
  box->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* placeholder = new QWidget(box);
  placeholder->setFixedHeight(heightOf(header));
  layout->addWidget(placeholder);
  for (QWidget* row : rows) {
    // Rows keep their height; the list scrolls instead of squeezing them.
    row->ensurePolished();
    // Measured after polishing, so that a style sheet's font and padding count in the hint.
    row->setMinimumHeight(row->sizeHint().height());
    layout->addWidget(row);
    s.rows << row;
  }
  sectionsLayout_->addWidget(box);
  // Outside the box: a header is pushed away by its last row, not by the gap.
  if (gapAfter > 0) sectionsLayout_->addSpacing(gapAfter);
  // As a child of content_ that is not laid out, the header can leave its place in the box;
  // raise() keeps it above the rows that scroll under it.
  header->setParent(content_);
  header->setProperty("pinned", false);
  header->installEventFilter(this);
  header->show();
  header->raise();
  s.box = box;
  s.placeholder = placeholder;
  s.header = header;
  sections_ << s;
  box->installEventFilter(this);
  placeHeaders();
}

void StickyHeaderList::setSectionsMargins(const QMargins& margins) { sectionsLayout_->setContentsMargins(margins); }

void StickyHeaderList::addTrailing(QWidget* widget, bool fill) {
  trailing_->addWidget(widget, fill ? 1 : 0);
  if (fill) {
    // column_ holds leading, sections, trailing and the closing stretch as items 0 to 3; the spare
    // height moves from item 3 to item 2.
    column_->setStretch(2, 1);
    column_->setStretch(3, 0);
  }
}

void StickyHeaderList::clearSections() {
  for (Section& s : sections_) {
    if (s.header) {
      // Deletion waits for the event loop, so the widget is hidden at once. Deleting the box takes
      // its placeholder and rows along, but the header is not its child and goes separately.
      s.header->hide();
      s.header->deleteLater();
    }
    if (s.box) {
      s.box->hide();
      s.box->deleteLater();
    }
  }
  sections_.clear();
  // Undoes the stretch a filling trailing widget may have set.
  column_->setStretch(2, 0);
  column_->setStretch(3, 1);
  while (QLayoutItem* item = sectionsLayout_->takeAt(0)) delete item;
  while (QLayoutItem* item = trailing_->takeAt(0)) {
    // A layout item does not own its widget, so the widget is deleted apart from it.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

QWidget* StickyHeaderList::header(int section) const {
  return section >= 0 && section < sections_.size() ? sections_[section].header.data() : nullptr;
}

QList<QWidget*> StickyHeaderList::rows(int section) const {
  QList<QWidget*> out;
  if (section < 0 || section >= sections_.size()) return out;
  for (const auto& r : sections_[section].rows)
    if (r) out << r.data();
  return out;
}

bool StickyHeaderList::isPinned(int section) const {
  return section >= 0 && section < sections_.size() && sections_[section].pinned;
}

void StickyHeaderList::setPinnedTop(int y) {
  pinnedTop_ = y;
  placeHeaders();
}

void StickyHeaderList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  placeHeaders();
}

bool StickyHeaderList::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
      if (watched != content_) {
        // A header that changed height changes its placeholder too.
        for (Section& s : sections_)
          if (s.header == watched && s.placeholder) s.placeholder->setFixedHeight(heightOf(s.header));
      }
      placeHeaders();
      break;
    default: break;
  }
  return QScrollArea::eventFilter(watched, event);
}

void StickyHeaderList::placeHeaders() {
  const int pinY = verticalScrollBar()->value() + pinnedTop_;
  for (Section& s : sections_) {
    if (!s.box || !s.header || !s.placeholder) continue;
    const QRect box = s.box->geometry();
    const int h = s.placeholder->height();
    const int top = box.top();
    // The header follows pinY but stays within its box. With pinnedTop_ 0, a box from 100 to 400
    // and a 40 px header, scrolling to 50 leaves it at 100, 250 pins it at 250, and 380 stops it
    // at 360, pushed 20 px out of the view.
    const int y = std::max(top, std::min(pinY, box.bottom() + 1 - h));
    const QRect target(box.left(), y, box.width(), h);
    // setGeometry() sends move and resize events back through eventFilter() to this method;
    // skipping an unchanged rectangle ends that round.
    if (s.header->geometry() != target) s.header->setGeometry(target);
    const bool pinned = y > top;
    // Property, repaint and signal follow a change of state only, not every scroll step.
    if (pinned != s.pinned) {
      s.pinned = pinned;
      s.header->setProperty("pinned", pinned);
      s.header->update();
      emit pinnedChanged(s.header, pinned);
    }
  }
}
