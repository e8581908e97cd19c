// A vertically scrolling column whose rows are built on demand: only the rows on screen (and
// a little around them) exist as widgets, so a list of ten thousand rows opens, scrolls and
// takes new data as fast as one of ten. Rows may differ in height; a row not built yet counts
// with the average height of those built, and the rows on screen stay put while estimates
// turn into measures, while rows come and go above them and while rows change height.
//
// Using it:
//   auto* column = new LazyColumn;
//   column->setRowBuilder([this](int i) { return makeRow(items_[i]); });  // owned by the column
//   column->setCount(items_.size());
// New data, one of:
//   - setCount(n) and rebuildRows(): every built row is made again (the scroll position stays);
//   - setKeys(keys), one unique key per row (an id): a built row whose key is still there
//     keeps its widget and gets its new data through the row updater (or is made again when
//     there is none, or when the updater declines), rows whose key went are deleted, and the
//     first row on screen stays where it is. A row that moves keeps its widget, so its
//     buttons should find their item by key, or by indexOf(widget), not by a captured index.
//   - updateRow(i): that row's data changed.
// A row that changes height by itself (wrapped text, a picture that arrives) is measured
// again. Rows far off screen are deleted (later: one may be handling the event that scrolled
// it away); a row being swiped or waiting for its swipe's confirmation is kept, and so is a
// row marked with keepBuilt() (a search field at the head of its results) for as
// long as its index exists.
//
// Options: reordering by a long press and a drag (setReorderable: the lifted row is drawn at
// 80 % opacity, raised by a shadow that grows over 200 ms, follows the pointer while the
// others open a gap, and near the top or bottom edge the column scrolls by itself; the drop
// is reported and the owner changes its data); pinned section headers (setHeaderRows: the
// header of the section at the top stays pinned there until the next header pushes it away;
// it learns so through its "pinned" property and pinnedChanged). The two do not mix.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>
#include <utility>

class LazyColumn : public QAbstractScrollArea {
  Q_OBJECT
 public:
  using RowBuilder = std::function<QWidget*(int index)>;
  // Gives a built row the data of `index`; false when the row must be built again instead.
  using RowUpdater = std::function<bool(int index, QWidget* row)>;

  explicit LazyColumn(QWidget* parent = nullptr);
  ~LazyColumn() override;

  // Builds the widget of row `index`; the column owns it and may delete it once it is far
  // off screen.
  void setRowBuilder(RowBuilder builder);
  // Marks a row so that it is never deleted nor built again while its index exists.
  static void keepBuilt(QWidget* row) { row->setProperty("keepBuilt", true); }
  void setRowUpdater(RowUpdater updater) { updater_ = std::move(updater); }
  // The number of rows, known by index. Rows already built stay; call rebuildRows() when
  // their data changed.
  void setCount(int count);
  int count() const { return count_; }
  // The rows, known by key (see above).
  void setKeys(const QStringList& keys);
  QString keyOf(int index) const { return keys_.value(index); }
  int indexOfKey(const QString& key) const { return keys_.indexOf(key); }
  // Throws the built rows away and builds the ones on screen again, keeping the scroll
  // position.
  void rebuildRows();
  // Row `index` shows new data: updated in place or built again.
  void updateRow(int index);

  void setReorderable(bool reorderable);
  bool isReorderable() const { return reorderable_; }
  void setLongPressDuration(int ms) { longPressMs_ = ms; }
  // Space around the rows and between two rows.
  void setPadding(const QMargins& padding);
  // A band at the bottom of the column where no row is drawn (what floats over it stays clear).
  void setBottomInset(int px);
  int bottomInset() const { return viewportMargins().bottom(); }
  void setSpacing(int spacing);

  // The rows that are section headers, in increasing order.
  void setHeaderRows(QVector<int> indexes);
  // Headers pin this far below the top of the view.
  void setPinnedTop(int y);
  // The header pinned now, or -1.
  int pinnedHeader() const { return pinned_; }

  // The widget of a row when it is built, else null.
  QWidget* rowWidget(int index) const;
  // Scrolls until the row is on screen and gives its widget.
  QWidget* ensureRowVisible(int index);
  // Rows that exist as widgets now.
  int builtRowCount() const { return int(rows_.size()); }
  // The row under a point of the viewport, or -1.
  int rowAt(const QPoint& viewportPos) const;
  // The row that holds `object` (a row or anything inside one), or -1.
  int indexOf(const QObject* object) const;

  bool isDragging() const { return dragIndex_ >= 0; }
  int dragIndex() const { return dragIndex_; }
  // Where the dragged row would land, counted in the list without it.
  int dropSlot() const { return slot_; }
  // The drag of the mouse, step by step (also what a long press and the moves that follow
  // do); `viewportY` is where the pointer is.
  void beginDrag(int index, int viewportY);
  void dragTo(int viewportY);
  void endDrag();
  void cancelDrag();
  // The dragged row's picture as it is drawn (tests).
  qreal proxyOpacity() const { return 0.8; }
  qreal proxyElevation() const;

  QSize sizeHint() const override { return {400, 400}; }

 signals:
  // A row was dropped elsewhere: its index and the raw drop position, that is the place
  // before which it was dropped, counted in the list as it was before the move (a row moved
  // down gives its final place plus one).
  void reorderRequested(int oldIndex, int newIndex);
  void pinnedChanged(QWidget* header, bool pinned);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  class DragProxy;
  struct Row {
    QWidget* widget = nullptr;
    bool stale = false;  // to be built again once it may
  };

  // Lays out and builds what is on screen; `anchor` (a row index) is kept at `anchorDelta`
  // from the top of the view, else the first row on screen stays where it is.
  void layoutVisible(int anchor = -1, int anchorDelta = 0);
  // Builds the rows on screen and a margin around them, the scroll kept as layoutVisible
  // says; returns the first and last row of that range.
  std::pair<int, int> buildOnScreen(int anchor, int anchorDelta, bool atEnd);
  // The row whose top is at or above content offset `y` (the first one for a `y` above all);
  // the offsets must be current.
  int firstRowAt(int y) const;
  // For setKeys: the new index of each old key that carries a height, a row or the anchor.
  QHash<QString, int> newIndexes(const QStringList& keys, const QString& anchorKey) const;
  // For setKeys: the heights and built rows moved to their new indexes, the rest dropped.
  void carryOver(const QStringList& keys, const QHash<QString, int>& where);
  int rowWidth() const;
  int heightOf(int index) const;
  int measure(QWidget* widget) const;
  int contentHeight() const;
  // Top of each row in content coordinates, without a drag gap.
  int topOf(int index) const;
  void rebuildOffsets() const;
  void build(int index);
  // False when the row may not go now (see isBusy); it is then marked stale.
  bool drop(int index);
  bool isBusy(QWidget* row) const;
  void watch(QObject* object);
  void measureLater();
  void remeasure();
  int headerFor(int scrollY) const;
  int computeSlot() const;
  void placeRows();
  void updateProxy();
  void autoScroll();

  RowBuilder builder_;
  RowUpdater updater_;
  int count_ = 0;
  QStringList keys_;  // empty while rows are known by index
  bool reorderable_ = false;
  int longPressMs_ = 500;
  QMargins padding_{0, 0, 0, 0};
  int spacing_ = 0;
  QHash<int, Row> rows_;
  QVector<int> heights_;  // measured height per index, -1 when unknown
  mutable QVector<int> offsets_;
  mutable bool offsetsDirty_ = true;
  mutable int estimate_ = 100;
  int lastWidth_ = -1;
  int laidCount_ = 0;  // the count at the last layout
  bool laying_ = false;
  bool rebuildPending_ = false;
  bool measurePending_ = false;

  // Pinned headers.
  QVector<int> headers_;
  int pinnedTop_ = 0;
  int pinned_ = -1;

  // Long press.
  QTimer longPress_;
  int pressIndex_ = -1;
  QPoint pressGlobal_;
  QPointer<QObject> pressTarget_;

  // Drag.
  int dragIndex_ = -1;
  int slot_ = -1;
  int pointerY_ = 0;     // viewport coordinates
  int grabOffset_ = 0;   // pointer to the row's top when lifted
  QPixmap dragPixmap_;
  DragProxy* proxy_ = nullptr;
  QElapsedTimer lifted_;
  QBasicTimer scrollTimer_;
};
