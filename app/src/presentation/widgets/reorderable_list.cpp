#include "presentation/widgets/reorderable_list.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kDefaultRowHeight = 100;
constexpr int kMoveTolerance = 8;   // pixels a press may wander and still be a long press
constexpr int kEdge = 48;           // the band at the top and bottom that scrolls while dragging
constexpr int kShadow = 14;         // room around the lifted row for its shadow
constexpr qreal kElevation = 10;
}  // namespace

// The lifted row: its picture at 80 % opacity over a soft shadow that grows to its
// elevation in 200 ms.
class ReorderableList::DragProxy : public QWidget {
 public:
  DragProxy(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    elevation_.setStartValue(0.0);
    elevation_.setEndValue(kElevation);
    elevation_.setDuration(200);
    QObject::connect(&elevation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    elevation_.start();
  }
  qreal elevation() const {
    return elevation_.state() == QAbstractAnimation::Running ? elevation_.currentValue().toReal() : kElevation;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal e = elevation();
    const QSizeF size = QSizeF(pixmap_.size()) / pixmap_.devicePixelRatio();
    const QRectF box(kShadow, kShadow, size.width(), size.height());
    // A blurred shadow made of a few widening, fading outlines, offset downwards with height.
    p.setPen(Qt::NoPen);
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
      const qreal spread = e * 0.9 * i / steps;
      QColor c(0, 0, 0, int(std::round(10 * e / kElevation)));
      p.setBrush(c);
      p.drawRoundedRect(box.adjusted(-spread * 0.5, -spread * 0.3 + e * 0.3, spread * 0.5, spread * 0.6 + e * 0.3),
                        4 + spread, 4 + spread);
    }
    p.setOpacity(0.8);
    p.drawPixmap(box.topLeft(), pixmap_);
  }

 private:
  QPixmap pixmap_;
  QVariantAnimation elevation_;
};

ReorderableList::ReorderableList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // An opaque viewport lets a scroll move the pixels already drawn and paint only the strip
  // that comes into view.
  QPalette white = viewport()->palette();
  white.setColor(QPalette::Base, Qt::white);
  viewport()->setPalette(white);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(24);
  longPress_.setSingleShot(true);
  connect(&longPress_, &QTimer::timeout, this, [this] {
    if (pressIndex_ < 0 || isDragging()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(pressTarget_.data())) button->setDown(false);
    beginDrag(pressIndex_, viewport()->mapFromGlobal(pressGlobal_).y());
    pressIndex_ = -1;
  });
}

ReorderableList::~ReorderableList() = default;

void ReorderableList::setRowBuilder(RowBuilder builder) {
  builder_ = std::move(builder);
  rebuildRows();
}

void ReorderableList::setPadding(const QMargins& padding) {
  padding_ = padding;
  offsetsDirty_ = true;
  lastWidth_ = -1;
  layoutVisible();
}

void ReorderableList::setSpacing(int spacing) {
  spacing_ = spacing;
  offsetsDirty_ = true;
  layoutVisible();
}

void ReorderableList::setCount(int count) {
  count = std::max(0, count);
  if (isDragging() && count != count_) cancelDrag();
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (it.key() >= count) {
      QWidget* w = it->widget;
      it = rows_.erase(it);
      w->hide();
      w->deleteLater();
    } else {
      ++it;
    }
  }
  const int old = int(heights_.size());
  count_ = count;
  heights_.resize(count);
  for (int i = old; i < count; ++i) heights_[i] = -1;
  offsetsDirty_ = true;
  layoutVisible();
}

void ReorderableList::rebuildRows() {
  if (isDragging()) {
    rebuildPending_ = true;
    return;
  }
  rebuildPending_ = false;
  const QList<int> built = rows_.keys();
  for (int index : built) drop(index);
  layoutVisible();
}

QWidget* ReorderableList::rowWidget(int index) const {
  auto it = rows_.constFind(index);
  return it == rows_.cend() ? nullptr : it->widget;
}

QWidget* ReorderableList::ensureRowVisible(int index) {
  if (index < 0 || index >= count_) return nullptr;
  for (int pass = 0; pass < 4; ++pass) {
    const int top = topOf(index);
    const int bottom = top + heightOf(index);
    const int value = verticalScrollBar()->value();
    const int vh = viewport()->height();
    if (top < value)
      verticalScrollBar()->setValue(top);
    else if (bottom > value + vh)
      verticalScrollBar()->setValue(std::min(top, bottom - vh));
    layoutVisible();
    if (rowWidget(index) && heightOf(index) == bottom - top) break;
  }
  return rowWidget(index);
}

int ReorderableList::rowAt(const QPoint& viewportPos) const {
  const int y = viewportPos.y() + verticalScrollBar()->value();
  rebuildOffsets();
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), y);
  if (it == offsets_.begin()) return -1;
  const int index = int(it - offsets_.begin()) - 1;
  return y < offsets_[index] + heightOf(index) ? index : -1;
}

qreal ReorderableList::proxyElevation() const { return proxy_ ? proxy_->elevation() : 0.0; }

int ReorderableList::rowWidth() const { return std::max(0, viewport()->width() - padding_.left() - padding_.right()); }

int ReorderableList::heightOf(int index) const {
  const int h = heights_.value(index, -1);
  if (h >= 0) return h;
  rebuildOffsets();
  return estimate_;
}

int ReorderableList::measure(QWidget* widget) const {
  widget->ensurePolished();
  const int w = rowWidth();
  int h = widget->hasHeightForWidth() ? widget->heightForWidth(w) : -1;
  if (h < 0) h = widget->sizeHint().height();
  return std::max({h, widget->minimumSizeHint().height(), 1});
}

void ReorderableList::rebuildOffsets() const {
  if (!offsetsDirty_ && offsets_.size() == count_) return;
  offsets_.resize(count_);
  qint64 sum = 0;
  int known = 0;
  for (int v : heights_)
    if (v >= 0) {
      sum += v;
      ++known;
    }
  // A row not measured yet counts with the average of those measured.
  estimate_ = known ? int(sum / known) : kDefaultRowHeight;
  int y = padding_.top();
  for (int i = 0; i < count_; ++i) {
    offsets_[i] = y;
    const int h = heights_[i] >= 0 ? heights_[i] : estimate_;
    y += h + spacing_;
  }
  offsetsDirty_ = false;
}

int ReorderableList::topOf(int index) const {
  rebuildOffsets();
  return offsets_.value(index, padding_.top());
}

int ReorderableList::contentHeight() const {
  if (count_ == 0) return padding_.top() + padding_.bottom();
  return topOf(count_ - 1) + heightOf(count_ - 1) + padding_.bottom();
}

void ReorderableList::build(int index) {
  if (!builder_) return;
  QWidget* w = builder_(index);
  if (!w) return;
  w->setParent(viewport());
  watch(w);
  rows_.insert(index, Row{w, -1});
  const int h = measure(w);
  if (heights_[index] != h) {
    heights_[index] = h;
    offsetsDirty_ = true;
  }
  rows_[index].height = h;
  w->show();
}

void ReorderableList::drop(int index) {
  auto it = rows_.find(index);
  if (it == rows_.end()) return;
  QWidget* w = it->widget;
  rows_.erase(it);
  // Later: the row may be handling the very event that scrolled it away.
  w->hide();
  w->deleteLater();
}

void ReorderableList::watch(QObject* object) {
  object->installEventFilter(this);
  for (QObject* c : object->children())
    if (c->isWidgetType()) watch(c);
}

int ReorderableList::indexOfWidget(QObject* object) const {
  while (object && object->parent() != viewport()) object = object->parent();
  if (!object) return -1;
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
    if (it->widget == object) return it.key();
  return -1;
}

void ReorderableList::layoutVisible() {
  // Rows are measured at the width they are shown with: nothing is built while hidden.
  if (laying_ || !isVisible()) return;
  laying_ = true;
  QScrollBar* bar = verticalScrollBar();
  const int width = rowWidth();
  if (width != lastWidth_) {
    lastWidth_ = width;
    std::fill(heights_.begin(), heights_.end(), -1);
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
      it->height = measure(it->widget);
      heights_[it.key()] = it->height;
    }
    offsetsDirty_ = true;
  }

  // The first row on screen keeps its place while estimates turn into measures.
  int anchor = -1;
  int anchorDelta = 0;
  const int before = bar->value();
  if (count_ > 0 && before > 0) {
    rebuildOffsets();
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), before);
    anchor = std::max(0, int(it - offsets_.begin()) - 1);
    anchorDelta = offsets_[anchor] - before;
  }

  const int vh = viewport()->height();
  const int overscan = std::max(100, vh / 2);
  int first = 0;
  int last = -1;
  for (int pass = 0; pass < 6; ++pass) {
    rebuildOffsets();
    bar->setRange(0, std::max(0, contentHeight() - vh));
    bar->setPageStep(std::max(1, vh));
    if (anchor >= 0) bar->setValue(offsets_[anchor] - anchorDelta);
    const int top = bar->value() - overscan;
    const int bottom = bar->value() + vh + overscan;
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), top);
    first = std::max(0, int(it - offsets_.begin()) - 1);
    last = first - 1;
    bool changed = false;
    for (int i = first; i < count_ && offsets_[i] <= bottom; ++i) {
      last = i;
      if (!rows_.contains(i)) {
        build(i);
        changed = changed || offsetsDirty_;
      }
    }
    if (!changed) break;
  }

  // Rows well away from the screen go; the lifted one stays.
  const int keep = std::max(2, (last - first + 1) / 2);
  const QList<int> built = rows_.keys();
  for (int index : built)
    if ((index < first - keep || index > last + keep) && index != dragIndex_) drop(index);

  placeRows();
  laying_ = false;
}

void ReorderableList::placeRows() {
  const int scroll = verticalScrollBar()->value();
  const int width = rowWidth();
  const int dragHeight = isDragging() ? heightOf(dragIndex_) + spacing_ : 0;
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    const int index = it.key();
    QWidget* w = it->widget;
    if (index == dragIndex_) {
      // Out of sight, not hidden: the press that lifted it keeps sending its moves here.
      w->setGeometry(padding_.left(), -w->height() - 10000, width, heights_.value(index, it->height));
      continue;
    }
    int y = topOf(index);
    if (isDragging()) {
      const int rank = index < dragIndex_ ? index : index - 1;
      if (index > dragIndex_) y -= dragHeight;
      if (rank >= slot_) y += dragHeight;
    }
    w->setGeometry(padding_.left(), y - scroll, width, heights_.value(index, it->height));
  }
}

int ReorderableList::computeSlot() const {
  const int dragHeight = heightOf(dragIndex_);
  const int centre = verticalScrollBar()->value() + pointerY_ - grabOffset_ + dragHeight / 2;
  rebuildOffsets();
  int slot = 0;
  for (int i = 0; i < count_; ++i) {
    if (i == dragIndex_) continue;
    const int top = offsets_[i] - (i > dragIndex_ ? dragHeight + spacing_ : 0);
    if (top + heightOf(i) / 2 < centre)
      ++slot;
    else
      break;
  }
  return slot;
}

void ReorderableList::beginDrag(int index, int viewportY) {
  if (!reorderable_ || isDragging() || index < 0 || index >= count_) return;
  QWidget* w = rowWidget(index);
  if (!w) w = ensureRowVisible(index);
  if (!w) return;
  dragIndex_ = index;
  pointerY_ = viewportY;
  grabOffset_ = viewportY - (topOf(index) - verticalScrollBar()->value());
  dragPixmap_ = w->grab();
  slot_ = index;
  proxy_ = new DragProxy(dragPixmap_, viewport());
  proxy_->show();
  proxy_->raise();
  updateProxy();
  placeRows();
  scrollTimer_.start(16, this);
}

void ReorderableList::dragTo(int viewportY) {
  if (!isDragging()) return;
  pointerY_ = viewportY;
  slot_ = computeSlot();
  placeRows();
  updateProxy();
}

void ReorderableList::updateProxy() {
  if (!proxy_) return;
  const QSize size = dragPixmap_.size() / dragPixmap_.devicePixelRatio();
  proxy_->setGeometry(padding_.left() - kShadow, pointerY_ - grabOffset_ - kShadow, size.width() + 2 * kShadow,
                      size.height() + 2 * kShadow);
}

void ReorderableList::cancelDrag() {
  if (!isDragging()) return;
  scrollTimer_.stop();
  delete proxy_;
  proxy_ = nullptr;
  dragPixmap_ = QPixmap();
  dragIndex_ = -1;
  slot_ = -1;
  placeRows();
  if (rebuildPending_) rebuildRows();
}

void ReorderableList::endDrag() {
  if (!isDragging()) return;
  const int from = dragIndex_;
  const int slot = slot_;
  cancelDrag();
  if (slot != from) emit reorderRequested(from, slot > from ? slot + 1 : slot);
}

void ReorderableList::autoScroll() {
  if (!isDragging()) return;
  const int vh = viewport()->height();
  int step = 0;
  if (pointerY_ < kEdge)
    step = -std::max(2, (kEdge - pointerY_) / 3);
  else if (pointerY_ > vh - kEdge)
    step = std::max(2, (pointerY_ - (vh - kEdge)) / 3);
  if (step == 0) return;
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  bar->setValue(before + step);
  if (bar->value() != before) dragTo(pointerY_);
}

void ReorderableList::timerEvent(QTimerEvent* event) {
  if (event->timerId() == scrollTimer_.timerId()) {
    autoScroll();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void ReorderableList::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  layoutVisible();
}

void ReorderableList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutVisible();
}

void ReorderableList::scrollContentsBy(int, int dy) {
  // The rows move with the pixels; layoutVisible() then only builds what comes into view.
  if (!laying_ && !isDragging() && dy != 0) viewport()->scroll(0, dy);
  layoutVisible();
  if (isDragging()) {
    slot_ = computeSlot();
    placeRows();
  }
}

bool ReorderableList::eventFilter(QObject* watched, QEvent* event) {
  if (isDragging()) {
    // The pressed widget of the lifted row gets the pointer until the button goes up.
    switch (event->type()) {
      case QEvent::MouseMove:
        dragTo(viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()).y());
        return true;
      case QEvent::MouseButtonRelease:
        endDrag();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default: break;
    }
  }
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) watch(child);
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!reorderable_ || isDragging() || e->button() != Qt::LeftButton) break;
      const int index = indexOfWidget(watched);
      if (index < 0) break;
      if (pressIndex_ == index && longPress_.isActive()) break;  // the same press, seen by a parent
      pressIndex_ = index;
      pressGlobal_ = e->globalPosition().toPoint();
      pressTarget_ = watched;
      longPress_.start(longPressMs_);
      break;
    }
    case QEvent::MouseMove: {
      if (!longPress_.isActive()) break;
      auto* e = static_cast<QMouseEvent*>(event);
      if ((e->globalPosition().toPoint() - pressGlobal_).manhattanLength() > kMoveTolerance) {
        longPress_.stop();
        pressIndex_ = -1;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      longPress_.stop();
      pressIndex_ = -1;
      break;
    default: break;
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}
