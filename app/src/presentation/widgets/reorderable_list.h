// A vertically scrolling list whose rows are built on demand: only the rows on screen (and a
// little around them) exist as widgets, so a list of a thousand rows opens and scrolls as
// fast as one of ten. Rows may differ in height; a row not built yet counts with the average
// height of those built, and the rows on screen stay put when an estimate is corrected.
//
// When reordering is on, a long press on a row lifts it (drawn at 80 % opacity, raised by a
// shadow that grows over 200 ms) and the row follows the pointer while the others open a gap
// where it would land; near the top or bottom edge the list scrolls by itself. Dropping it
// reports the move; the list does not move the row itself: its owner changes its data and
// rebuilds the rows.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <functional>

class ReorderableList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  using RowBuilder = std::function<QWidget*(int index)>;

  explicit ReorderableList(QWidget* parent = nullptr);
  ~ReorderableList() override;

  // Builds the widget of row `index`; the list owns it and may delete it once it is far
  // off screen.
  void setRowBuilder(RowBuilder builder);
  // The number of rows. Rows already built stay; call rebuildRows() when their data changed.
  void setCount(int count);
  int count() const { return count_; }
  // Throws the built rows away and builds the ones on screen again, keeping the scroll
  // position (for new data).
  void rebuildRows();

  void setReorderable(bool reorderable) { reorderable_ = reorderable; }
  bool isReorderable() const { return reorderable_; }
  void setLongPressDuration(int ms) { longPressMs_ = ms; }
  // Space around the rows and between two rows.
  void setPadding(const QMargins& padding);
  void setSpacing(int spacing);

  // The widget of a row when it is built, else null.
  QWidget* rowWidget(int index) const;
  // Scrolls until the row is on screen and gives its widget.
  QWidget* ensureRowVisible(int index);
  // Rows that exist as widgets now.
  int builtRowCount() const { return int(rows_.size()); }
  // The row under a point of the viewport, or -1.
  int rowAt(const QPoint& viewportPos) const;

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

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  class DragProxy;
  struct Row {
    QWidget* widget = nullptr;
    int height = -1;  // measured, or -1 when not built since the width changed
  };

  void layoutVisible();
  int rowWidth() const;
  int heightOf(int index) const;
  int measure(QWidget* widget) const;
  int contentHeight() const;
  // Top of each row in content coordinates, without a drag gap.
  int topOf(int index) const;
  void rebuildOffsets() const;
  void build(int index);
  void drop(int index);
  void watch(QObject* object);
  int indexOfWidget(QObject* object) const;
  int computeSlot() const;
  void placeRows();
  void updateProxy();
  void autoScroll();

  RowBuilder builder_;
  int count_ = 0;
  bool reorderable_ = true;
  int longPressMs_ = 500;
  QMargins padding_{0, 0, 0, 0};
  int spacing_ = 0;
  QHash<int, Row> rows_;
  QVector<int> heights_;  // measured height per index, -1 when unknown
  mutable QVector<int> offsets_;
  mutable bool offsetsDirty_ = true;
  mutable int estimate_ = 100;
  int lastWidth_ = -1;
  bool laying_ = false;
  bool rebuildPending_ = false;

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
