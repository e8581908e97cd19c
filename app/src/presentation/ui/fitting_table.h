// A table whose columns share the view's width and whose texts fit their cells: a text too
// wide for its cell is drawn smaller, down to a floor, and below the floor it ends in an
// ellipsis (the whole text is the cell's tooltip). The header does the same with its titles.
// Nothing scrolls sideways.
#pragma once

#include <QFont>
#include <QHeaderView>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

// A text as it is drawn in `width` pixels: the font it ends at and the text (elided below the
// floor).
struct FittedText {
  QFont font;
  QString text;
};
FittedText fitText(const QString& text, QFont font, int width, int minPixelSize);

class FittingItemDelegate : public QStyledItemDelegate {
 public:
  explicit FittingItemDelegate(int minPixelSize, QObject* parent = nullptr);
  // What the cell at `index` shows in a cell of `width` pixels.
  FittedText shown(const QModelIndex& index, int width) const;
  // The room for text in a cell of `width`.
  static int textRoom(int width);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  int minPixelSize_;
};

// A horizontal header of stretched sections on `background`, its titles fitted as the cells'.
class FittingHeaderView : public QHeaderView {
 public:
  FittingHeaderView(int minPixelSize, const QColor& background, const QColor& textColor, int padV, int padH,
                    QWidget* parent = nullptr);
  FittedText shown(int section) const;
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QFont sectionFont(int section) const;
  int minPixelSize_;
  QColor background_;
  QColor textColor_;
  int padV_;
  int padH_;
};

}  // namespace ui
