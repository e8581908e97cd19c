/*
 * Fits table texts to their cells: fitText() picks the font and the possibly elided string, and
 * the delegate and the header both draw what it returns. Widths are worked out afresh at each
 * paint, so nothing has to be refitted when a column changes.
 */
#include "presentation/ui/fitting_table.h"

#include "presentation/ui/plain_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace ui {

FittedText fitText(const QString& text, QFont font, int width, int minPixelSize) {
  // A font sized in points reports -1 pixels, so its line height serves as the starting count. A
  // text that fits at once keeps its font untouched.
  int px = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  while (px > minPixelSize && QFontMetrics(font).horizontalAdvance(text) > width) font.setPixelSize(--px);
  const QFontMetrics fm(font);
  return {font, fm.horizontalAdvance(text) > width ? fm.elidedText(text, Qt::ElideRight, width) : text};
}

FittingItemDelegate::FittingItemDelegate(int minPixelSize, QObject* parent)
    : QStyledItemDelegate(parent), minPixelSize_(minPixelSize) {}

// With a style margin of 2, a cell 100 wide leaves 100 - 2 * 3 = 94; a cell narrower than its
// margins leaves 0, not a negative width.
int FittingItemDelegate::textRoom(int width) {
  // The item's text margin on each side, as the style leaves it.
  const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  return std::max(0, width - 2 * margin);
}

// Starts from a fresh option rather than a view's, so the font is the option's default unless the
// index supplies one.
FittedText FittingItemDelegate::shown(const QModelIndex& index, int width) const {
  QStyleOptionViewItem option;
  initStyleOption(&option, index);
  return fitText(option.text, option.font, textRoom(width), minPixelSize_);
}

void FittingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o = option;
  initStyleOption(&o, index);
  const FittedText fitted = fitText(o.text, o.font, textRoom(o.rect.width()), minPixelSize_);
  o.font = fitted.font;
  // The metrics must follow the font, or the style could measure with the old size.
  o.fontMetrics = QFontMetrics(fitted.font);
  o.text = fitted.text;
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // Drawn through the style directly: the base paint() would run initStyleOption() again and bring
  // back the unfitted text and font. Selection and background still come from the style.
  style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
}

bool FittingItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  // A text that was only shrunk still equals the full one and gets no tooltip; one that was elided
  // differs. Either way the event counts as handled.
  const QString full = index.data(Qt::DisplayRole).toString();
  // The whole text where the cell cut it.
  if (shown(index, option.rect.width()).text != full) {
    QToolTip::showText(event->globalPos(), plainToolTip(full), view);
  } else {
    QToolTip::hideText();
  }
  return true;
}

FittingHeaderView::FittingHeaderView(int minPixelSize, const QColor& background, const QColor& textColor, int padV,
                                     int padH, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), minPixelSize_(minPixelSize), background_(background), textColor_(textColor),
      padV_(padV), padH_(padH) {
  setSectionResizeMode(QHeaderView::Stretch);
  // Lets stretched sections become as narrow as the view demands, instead of a style minimum
  // pushing the header wider than the view.
  setMinimumSectionSize(1);
  setHighlightSections(false);
  setSectionsClickable(false);
}

// The model's font for the section wins; without a model or a usable font, the header's own is
// used.
QFont FittingHeaderView::sectionFont(int section) const {
  const QVariant v = model() ? model()->headerData(section, orientation(), Qt::FontRole) : QVariant();
  return v.canConvert<QFont>() ? v.value<QFont>() : font();
}

FittedText FittingHeaderView::shown(int section) const {
  const QString text = model() ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();
  return fitText(text, sectionFont(section), std::max(0, sectionSize(section) - 2 * padH_), minPixelSize_);
}

// Only the height is replaced. It comes from the tallest title font before fitting, so it stays
// put while titles shrink: a font 16 high, padV_ 6 and a style margin of 4 give 16 + 12 + 8 = 36.
QSize FittingHeaderView::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  int h = 0;
  for (int i = 0; model() && i < count(); ++i) h = std::max(h, QFontMetrics(sectionFont(i)).height());
  // As a section of the style's header is: the text, the style's margin and the padding.
  s.setHeight(h + 2 * padV_ + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this));
  return s;
}

// Replaces the style's section drawing altogether, so borders or sort marks would have to be
// painted here. The horizontal padding must match the one shown() subtracts.
void FittingHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->fillRect(rect, background_);
  const FittedText fitted = shown(logicalIndex);
  painter->setFont(fitted.font);
  painter->setPen(textColor_);
  painter->drawText(rect.adjusted(padH_, padV_, -padH_, -padV_), Qt::AlignCenter, fitted.text);
}

}  // namespace ui
