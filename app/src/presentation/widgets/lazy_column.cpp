#include "presentation/widgets/lazy_column.h"

#include "presentation/ui/theme.h"
#include "presentation/widgets/swipe_row.h"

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
class LazyColumn::DragProxy : public QWidget {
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
      p.setBrush(theme::shade(int(std::round(10 * e / kElevation))));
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

LazyColumn::LazyColumn(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // An opaque viewport lets a scroll move the pixels already drawn and paint only the strip
  // that comes into view.
  QPalette white = viewport()->palette();
  white.setColor(QPalette::Base, theme::surface);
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

LazyColumn::~LazyColumn() = default;

void LazyColumn::setRowBuilder(RowBuilder builder) {
  builder_ = std::move(builder);
  rebuildRows();
}

void LazyColumn::setReorderable(bool reorderable) {
  reorderable_ = reorderable;
  if (!reorderable_) cancelDrag();
  for (const Row& r : std::as_const(rows_)) watch(r.widget);
}

void LazyColumn::setPadding(const QMargins& padding) {
  padding_ = padding;
  offsetsDirty_ = true;
  lastWidth_ = -1;
  layoutVisible();
}

void LazyColumn::setBottomInset(int px) {
  if (viewportMargins().bottom() != px) setViewportMargins(0, 0, 0, std::max(0, px));
}

void LazyColumn::setSpacing(int spacing) {
  spacing_ = spacing;
  offsetsDirty_ = true;
  layoutVisible();
}

void LazyColumn::setHeaderRows(QVector<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  headers_ = std::move(indexes);
  layoutVisible();
}

void LazyColumn::setPinnedTop(int y) {
  pinnedTop_ = y;
  layoutVisible();
}

void LazyColumn::setCount(int count) {
  count = std::max(0, count);
  if (isDragging() && count != count_) cancelDrag();
  keys_.clear();
  const QList<int> built = rows_.keys();
  for (int index : built)
    if (index >= count) {
      // Gone from the data: it goes whatever it is doing.
      QWidget* w = rows_.take(index).widget;
      w->hide();
      w->deleteLater();
    }
  const int old = int(heights_.size());
  count_ = count;
  heights_.resize(count);
  for (int i = old; i < count; ++i) heights_[i] = -1;
  offsetsDirty_ = true;
  layoutVisible();
}

void LazyColumn::setKeys(const QStringList& keys) {
  if (isDragging()) cancelDrag();
  // The first row on screen, found again by its key.
  QString anchorKey;
  int anchorDelta = 0;
  const int scroll = verticalScrollBar()->value();
  if (!keys_.isEmpty() && count_ > 0 && scroll > 0) {
    rebuildOffsets();
    const int anchor = firstRowAt(scroll);
    anchorKey = keys_.value(anchor);
    anchorDelta = offsets_[anchor] - scroll;
  }
  const QHash<QString, int> where = newIndexes(keys, anchorKey);
  carryOver(keys, where);

  // Kept rows take their new data.
  const QList<int> built = rows_.keys();
  for (int index : built) {
    Row& r = rows_[index];
    if (updater_ && updater_(index, r.widget)) {
      heights_[index] = measure(r.widget);
      r.stale = false;
    } else {
      drop(index);
    }
  }
  const int anchor = anchorKey.isEmpty() ? -1 : where.value(anchorKey, -1);
  layoutVisible(anchor, anchorDelta);
}

QHash<QString, int> LazyColumn::newIndexes(const QStringList& keys, const QString& anchorKey) const {
  // Only the old keys that carry something are looked for: those measured, built or at the
  // top of the view (a few dozen in a list of thousands that was never scrolled through).
  QHash<QString, int> where;  // such an old key -> its new index, the first of a repeated one
  for (int j = 0; j < keys_.size() && j < heights_.size(); ++j)
    if (heights_[j] >= 0) where.insert(keys_[j], -1);
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
    if (it.key() < keys_.size()) where.insert(keys_[it.key()], -1);
  if (!anchorKey.isEmpty()) where.insert(anchorKey, -1);
  for (int i = 0, left = int(where.size()); i < keys.size() && left > 0; ++i) {
    auto it = where.find(keys[i]);
    if (it != where.end() && *it < 0) {
      *it = i;
      --left;
    }
  }
  return where;
}

void LazyColumn::carryOver(const QStringList& keys, const QHash<QString, int>& where) {
  auto newIndex = [&where](const QString& key) { return where.value(key, -1); };
  QVector<int> heights(keys.size(), -1);
  for (int j = 0; j < keys_.size() && j < heights_.size(); ++j)
    if (heights_[j] >= 0)
      if (const int to = newIndex(keys_[j]); to >= 0) heights[to] = heights_[j];
  QHash<int, Row> kept;
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    const int to = it.key() < keys_.size() ? newIndex(keys_[it.key()]) : -1;
    if (to < 0 || kept.contains(to)) {
      it->widget->hide();
      it->widget->deleteLater();
      continue;
    }
    kept.insert(to, *it);
  }
  rows_ = kept;
  keys_ = keys;
  count_ = int(keys.size());
  heights_ = heights;
  offsetsDirty_ = true;
}

void LazyColumn::rebuildRows() {
  if (isDragging()) {
    rebuildPending_ = true;
    return;
  }
  rebuildPending_ = false;
  const QList<int> built = rows_.keys();
  for (int index : built) drop(index);
  layoutVisible();
}

void LazyColumn::updateRow(int index) {
  auto it = rows_.find(index);
  if (it == rows_.end()) return;
  if (updater_ && updater_(index, it->widget)) {
    it->stale = false;
    measureLater();
    return;
  }
  if (index == dragIndex_) {
    rebuildPending_ = true;
    return;
  }
  drop(index);
  layoutVisible();
}

QWidget* LazyColumn::rowWidget(int index) const {
  auto it = rows_.constFind(index);
  return it == rows_.cend() ? nullptr : it->widget;
}

QWidget* LazyColumn::ensureRowVisible(int index) {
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

int LazyColumn::rowAt(const QPoint& viewportPos) const {
  const int y = viewportPos.y() + verticalScrollBar()->value();
  rebuildOffsets();
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), y);
  if (it == offsets_.begin()) return -1;
  const int index = int(it - offsets_.begin()) - 1;
  return y < offsets_[index] + heightOf(index) ? index : -1;
}

int LazyColumn::indexOf(const QObject* object) const {
  while (object && object->parent() != viewport()) object = object->parent();
  if (!object) return -1;
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
    if (it->widget == object) return it.key();
  return -1;
}

qreal LazyColumn::proxyElevation() const { return proxy_ ? proxy_->elevation() : 0.0; }

int LazyColumn::rowWidth() const { return std::max(0, viewport()->width() - padding_.left() - padding_.right()); }

int LazyColumn::heightOf(int index) const {
  const int h = heights_.value(index, -1);
  if (h >= 0) return h;
  rebuildOffsets();
  return estimate_;
}

int LazyColumn::measure(QWidget* widget) const {
  widget->ensurePolished();
  const int w = rowWidth();
  // As a layout would: the height for the width when the row has one, else its hint, within
  // the row's own limits.
  int h = widget->hasHeightForWidth() ? widget->heightForWidth(w) : -1;
  if (h < 0) h = std::max(widget->sizeHint().height(), widget->minimumSizeHint().height());
  return std::max(1, std::clamp(h, widget->minimumHeight(), widget->maximumHeight()));
}

void LazyColumn::rebuildOffsets() const {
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

int LazyColumn::topOf(int index) const {
  rebuildOffsets();
  return offsets_.value(index, padding_.top());
}

int LazyColumn::contentHeight() const {
  if (count_ == 0) return padding_.top() + padding_.bottom();
  return topOf(count_ - 1) + heightOf(count_ - 1) + padding_.bottom();
}

void LazyColumn::build(int index) {
  if (!builder_) return;
  QWidget* w = builder_(index);
  if (!w) return;
  w->setParent(viewport());
  watch(w);
  rows_.insert(index, Row{w, false});
  const int h = measure(w);
  if (heights_[index] != h) {
    heights_[index] = h;
    offsetsDirty_ = true;
  }
  w->show();
}

bool LazyColumn::isBusy(QWidget* row) const {
  if (row->property("keepBuilt").toBool()) return true;
  // A swipe under way or waiting for its answer would lose the answer with its row.
  auto* swipe = qobject_cast<SwipeRow*>(row);
  return swipe && (swipe->isAwaitingConfirmation() || (swipe->offset() != 0 && !swipe->isHidden()));
}

bool LazyColumn::drop(int index) {
  auto it = rows_.find(index);
  if (it == rows_.end()) return true;
  if (isBusy(it->widget)) {
    it->stale = true;
    return false;
  }
  QWidget* w = it->widget;
  rows_.erase(it);
  if (index == pinned_) pinned_ = -1;
  // Later: the row may be handling the very event that scrolled it away.
  w->hide();
  w->deleteLater();
  return true;
}

void LazyColumn::watch(QObject* object) {
  object->installEventFilter(this);
  // The long press and the drag follow the pressed widget, wherever it is in the row.
  if (!reorderable_) return;
  for (QObject* c : object->children())
    if (c->isWidgetType()) watch(c);
}

void LazyColumn::measureLater() {
  if (measurePending_) return;
  measurePending_ = true;
  QTimer::singleShot(0, this, [this] { remeasure(); });
}

void LazyColumn::remeasure() {
  measurePending_ = false;
  if (!isVisible() || rows_.isEmpty()) return;
  // The first row on screen stays where it is while rows above it change height.
  int anchor = -1;
  int anchorDelta = 0;
  const int scroll = verticalScrollBar()->value();
  if (scroll > 0) {
    rebuildOffsets();
    anchor = firstRowAt(scroll);
    anchorDelta = offsets_[anchor] - scroll;
  }
  bool changed = false;
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
    const int h = measure(it->widget);
    if (heights_[it.key()] != h) {
      heights_[it.key()] = h;
      changed = true;
    }
  }
  if (!changed) return;
  offsetsDirty_ = true;
  layoutVisible(anchor, anchorDelta);
}

int LazyColumn::headerFor(int scrollY) const {
  if (headers_.isEmpty()) return -1;
  const int pinY = scrollY + pinnedTop_;
  rebuildOffsets();
  // The last header whose top has gone above the pin line.
  auto it = std::partition_point(headers_.cbegin(), headers_.cend(),
                                 [&](int h) { return h < count_ && offsets_[h] < pinY; });
  if (it == headers_.cbegin()) return -1;
  return *(it - 1) < count_ ? *(it - 1) : -1;
}

void LazyColumn::layoutVisible(int anchor, int anchorDelta) {
  // Rows are measured at the width they are shown with: nothing is built while hidden.
  if (laying_ || !isVisible()) return;
  laying_ = true;
  QScrollBar* bar = verticalScrollBar();
  const int width = rowWidth();
  if (width != lastWidth_) {
    lastWidth_ = width;
    std::fill(heights_.begin(), heights_.end(), -1);
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) heights_[it.key()] = measure(it->widget);
    offsetsDirty_ = true;
  }

  // The first row on screen keeps its place while estimates turn into measures; a view at the
  // end of the list stays at its end, unless rows came (a list that grows at its end when its
  // end is reached would grow for ever).
  const int before = bar->value();
  const bool atEnd = anchor < 0 && before > 0 && before >= bar->maximum() && count_ == laidCount_;
  laidCount_ = count_;
  if (anchor < 0 && count_ > 0 && before > 0) {
    rebuildOffsets();
    anchor = firstRowAt(before);
    anchorDelta = offsets_[anchor] - before;
  }
  if (anchor >= count_) anchor = -1;

  // Rows that had to stay while busy are built again once they may.
  const QList<int> built = rows_.keys();
  for (int index : built) {
    const Row& r = rows_[index];
    if (r.stale && index != dragIndex_ && !isBusy(r.widget)) drop(index);
  }

  const auto [first, last] = buildOnScreen(anchor, anchorDelta, atEnd);

  // The header of the section at the top is kept while it is pinned.
  const int header = headerFor(bar->value());
  if (header >= 0 && !rows_.contains(header)) build(header);

  // Rows well away from the screen go; the lifted one and the pinned header stay.
  const int keep = std::max(2, (last - first + 1) / 2);
  const QList<int> now = rows_.keys();
  for (int index : now)
    if ((index < first - keep || index > last + keep) && index != dragIndex_ && index != header) drop(index);

  placeRows();
  laying_ = false;
}

std::pair<int, int> LazyColumn::buildOnScreen(int anchor, int anchorDelta, bool atEnd) {
  QScrollBar* bar = verticalScrollBar();
  const int vh = viewport()->height();
  const int overscan = std::max(100, vh / 2);
  int first = 0;
  int last = -1;
  // Building a row measures it, which moves the rows below: a few passes settle it.
  for (int pass = 0; pass < 6; ++pass) {
    rebuildOffsets();
    bar->setRange(0, std::max(0, contentHeight() - vh));
    bar->setPageStep(std::max(1, vh));
    if (atEnd)
      bar->setValue(bar->maximum());
    else if (anchor >= 0)
      bar->setValue(offsets_[anchor] - anchorDelta);
    const int top = bar->value() - overscan;
    const int bottom = bar->value() + vh + overscan;
    first = firstRowAt(top);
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
  return {first, last};
}

int LazyColumn::firstRowAt(int y) const {
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), y);
  return std::max(0, int(it - offsets_.begin()) - 1);
}

void LazyColumn::placeRows() {
  const int scroll = verticalScrollBar()->value();
  const int width = rowWidth();
  const int dragHeight = isDragging() ? heightOf(dragIndex_) + spacing_ : 0;
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    const int index = it.key();
    QWidget* w = it->widget;
    const int h = heightOf(index);
    if (index == dragIndex_) {
      // Out of sight, not hidden: the press that lifted it keeps sending its moves here.
      w->setGeometry(padding_.left(), -w->height() - 10000, width, h);
      continue;
    }
    int y = topOf(index);
    if (isDragging()) {
      const int rank = index < dragIndex_ ? index : index - 1;
      if (index > dragIndex_) y -= dragHeight;
      if (rank >= slot_) y += dragHeight;
    }
    w->setGeometry(padding_.left(), y - scroll, width, h);
  }

  // The pinned header: at the pin line, pushed up by the end of its section.
  const int header = headerFor(scroll);
  if (pinned_ >= 0 && pinned_ != header) {
    if (QWidget* old = rowWidget(pinned_)) {
      old->setProperty("pinned", false);
      old->update();
      emit pinnedChanged(old, false);
    }
    pinned_ = -1;
  }
  QWidget* w = header >= 0 ? rowWidget(header) : nullptr;
  if (!w) return;
  const int natural = topOf(header);
  auto next = std::upper_bound(headers_.cbegin(), headers_.cend(), header);
  const int sectionEnd =
      (next != headers_.cend() && *next < count_ ? topOf(*next) : contentHeight() - padding_.bottom() + spacing_) -
      spacing_;
  const int h = heightOf(header);
  const int y = std::max(natural, std::min(scroll + pinnedTop_, sectionEnd - h));
  w->setGeometry(padding_.left(), y - scroll, width, h);
  w->raise();
  const bool pinned = y > natural;
  if (pinned && pinned_ != header) {
    pinned_ = header;
    w->setProperty("pinned", true);
    w->update();
    emit pinnedChanged(w, true);
  } else if (!pinned && pinned_ == header) {
    pinned_ = -1;
    w->setProperty("pinned", false);
    w->update();
    emit pinnedChanged(w, false);
  }
}

int LazyColumn::computeSlot() const {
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

void LazyColumn::beginDrag(int index, int viewportY) {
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

void LazyColumn::dragTo(int viewportY) {
  if (!isDragging()) return;
  pointerY_ = viewportY;
  slot_ = computeSlot();
  placeRows();
  updateProxy();
}

void LazyColumn::updateProxy() {
  if (!proxy_) return;
  const QSize size = dragPixmap_.size() / dragPixmap_.devicePixelRatio();
  proxy_->setGeometry(padding_.left() - kShadow, pointerY_ - grabOffset_ - kShadow, size.width() + 2 * kShadow,
                      size.height() + 2 * kShadow);
}

void LazyColumn::cancelDrag() {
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

void LazyColumn::endDrag() {
  if (!isDragging()) return;
  const int from = dragIndex_;
  const int slot = slot_;
  cancelDrag();
  if (slot != from) emit reorderRequested(from, slot > from ? slot + 1 : slot);
}

void LazyColumn::autoScroll() {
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

void LazyColumn::timerEvent(QTimerEvent* event) {
  if (event->timerId() == scrollTimer_.timerId()) {
    autoScroll();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void LazyColumn::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  layoutVisible();
}

void LazyColumn::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutVisible();
}

void LazyColumn::scrollContentsBy(int, int dy) {
  // The rows move with the pixels; layoutVisible() then only builds what comes into view.
  if (!laying_ && !isDragging() && dy != 0) viewport()->scroll(0, dy);
  layoutVisible();
  if (isDragging()) {
    slot_ = computeSlot();
    placeRows();
  }
}

bool LazyColumn::viewportEvent(QEvent* event) {
  // A row without a layout of its own asks the viewport when its size hint changed.
  if (event->type() == QEvent::LayoutRequest) measureLater();
  return QAbstractScrollArea::viewportEvent(event);
}

bool LazyColumn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && watched->parent() == viewport()) {
    // A row's content changed its size.
    measureLater();
    return QAbstractScrollArea::eventFilter(watched, event);
  }
  if (!reorderable_) return QAbstractScrollArea::eventFilter(watched, event);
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
      if (isDragging() || e->button() != Qt::LeftButton) break;
      const int index = indexOf(watched);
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
