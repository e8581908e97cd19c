// Small pieces the payment, coupon and benefit pages share.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include "core/wall_clock.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/swipe_row.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QStackedWidget>

#include <functional>

class QFrame;
class QLabel;
class Navigator;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TopBar;

namespace payments_ui {

inline const QColor kOrange = QColor(0xFF, 0x98, 0x00);

// A white symbol on an orange rounded square (the back and add buttons of these pages).
QToolButton* orangeSquareButton(const QString& symbol, const QString& toolTip = {}, int iconSize = 22);
// The back button of these pages: it pops the page.
QToolButton* backButton();

// An asset picture `width` wide, keeping its proportions, sharp on HiDPI.
QLabel* assetImageOfWidth(const QString& asset, int width);

// A horizontal line `thickness` high.
QFrame* divider(const QColor& color = Qt::black, int thickness = 1);

// A full-width bar `height` high in the brand yellow with a bold white text.
QPushButton* brandBar(const QString& text, int height, int pixelSize = 14);

// A page's frame: white, a column without margins and the top bar with the back button.
// Returns the column below the bar; `bar` receives the bar.
QVBoxLayout* pageColumn(QWidget* page, TopBar** bar = nullptr);

// A frameless vertical scroll area holding `content`; `background` paints it opaque (a
// see-through scroll area lets stale pixels through in composed pictures).
QScrollArea* verticalScroll(QWidget* content, const QColor& background = Qt::white);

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

// Removes and deletes the layout's items but the last `keep` (a closing stretch, say).
void clearLayout(QVBoxLayout* layout, int keep = 0);

// Runs `onClick` when the widget (a read-only field, say) is clicked.
void onClick(QWidget* widget, std::function<void()> onClick);

// Closes the newest wait dialog of mostrarLoading on the navigator, wherever it lies.
void closeWaitDialog(Navigator* nav);

// The local date and time as year-month-day hours:minutes:seconds (19 characters).
QString dateTimeText(const QDateTime& when = wall_clock::now());

// An ISO 8601 date or date and time ("Z" and offsets read as such, local time otherwise);
// invalid when the text is not one.
QDateTime parseDateTime(const QString& text);

// The red band a swipe towards the start uncovers on these lists: a close icon over "ELIMINAR".
SwipeRow::Background deleteBand(qreal radius, int iconSize);

// The confirmation of a list's swipe action: a white alert with the title, the text and two
// buttons of equal width, "Cancelar" (closes it) and the red `confirm`. The confirming button
// runs `action`; when it ends (whatever the backend answered) and the dialog is still shown,
// `after` runs and the dialog closes. An action that ends in an error leaves the dialog open.
// The buttons stay enabled: each press runs the action again.
QWidget* showConfirmDialog(QWidget* context, const QString& title, const QString& text, const QString& confirm,
                           std::function<QCoro::Task<>()> action, std::function<void()> after);

}  // namespace payments_ui
