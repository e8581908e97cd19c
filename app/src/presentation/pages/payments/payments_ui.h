// Small pieces the payment, coupon and benefit pages share.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include "core/wall_clock.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/swipe_row.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QStackedWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace payments_ui {

// The orange rounded squares of these pages' bars (the back and add buttons): a white symbol
// `iconSize` pixels with 8 pixels around it.
ui::IconButtonStyle squareButton(int iconSize = 22);

// A full-width bar `height` high in the brand yellow with a bold white text.
QPushButton* brandBar(const QString& text, int height, int pixelSize = 14);

// A frameless vertical scroll area holding `content`; `background` paints the area and the
// content opaque (a see-through scroll area lets stale pixels through in composed pictures),
// and nothing inside the content, so the fields in it keep their own fill.
QScrollArea* verticalScroll(QWidget* content, const QColor& background = theme::surface);

// A list of these pages that may be long: its rows in a lazy column (only those on screen
// exist), or its empty message in a scrolling column, at least 360 high, that fills the area.
class LazyList : public QStackedWidget {
 public:
  LazyList(QMargins padding, int spacing);
  LazyColumn* column() const { return column_; }
  void showEmpty(const QString& message);
  // `count` rows made by `makeRow`, or none; the scroll position stays.
  void showRows(int count, LazyColumn::RowBuilder makeRow);

 private:
  QScrollArea* empty_;
  QVBoxLayout* emptyRows_;
  LazyColumn* column_;
};

// Runs `onClick` when the widget (a read-only field, say) is clicked.
void onClick(QWidget* widget, std::function<void()> onClick);

// The local date and time as year-month-day hours:minutes:seconds (19 characters).
QString dateTimeText(const QDateTime& when = wall_clock::now());

// An ISO 8601 date or date and time ("Z" and offsets read as such, local time otherwise);
// invalid when the text is not one.
QDateTime parseDateTime(const QString& text);

// The red band a swipe towards the start uncovers on these lists: a close icon over "ELIMINAR".
SwipeRow::Background deleteBand(qreal radius, int iconSize);

// The confirmation of a list's swipe action: the shared confirmation dialog with "Cancelar"
// (closes it) and the red `confirm`. The confirming button runs `action` once and waits for it,
// disabled meanwhile. When it ends, whatever the backend answered, the dialog closes and `after`
// runs (the list reads again); a change not made is then told with `failed` and its cause. Closed
// with "Cancelar" meanwhile, the request goes on: its failure is still told, nothing is read.
void showConfirmDialog(QWidget* context, const QString& title, const QString& text, const QString& confirm,
                       std::function<QCoro::Task<std::optional<QString>>()> action, const QString& failed,
                       std::function<void()> after);

}  // namespace payments_ui
