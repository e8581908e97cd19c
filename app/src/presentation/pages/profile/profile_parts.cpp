/*
 * Builds the shared widgets and layouts of the profile pages: buttons, dividers, dialog rows, date
 * lines and the two-view list pages. The builders return parentless objects that the caller must
 * place in a layout or window, except addConfirmRow, which extends a panel that already exists.
 * Both list kinds start from listViews and rely on the same order, empty view at index 0 and list
 * at index 1, which their show methods select by number. onSettledResize works on its own, through
 * an event filter owned by the watched widget.
 */
#include "presentation/pages/profile/profile_parts.h"

#include "presentation/framework/navigator.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace profile_ui {

ui::IconButtonStyle backStyle(BackShape back) {
  // A white left arrow on an orange square or circle.
  ui::IconButtonStyle style = back == BackShape::Round ? ui::iconButtons::round(20, 38) : ui::iconButtons::square(20, 38);
  style.hoverFill = theme::accent.darker(110);
  return style;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  ui::setLook(line, ui::looks::frameLine(theme::line, false));
  return line;
}

// The content is named after the area: "ratingList" would give "ratingListBody". An empty name
// leaves the area's own name alone and calls the content "scrollBody".
QScrollArea* whiteScroll(QWidget* content, const QString& name) {
  QScrollArea* scroll = ui::scrollArea(content);
  if (!name.isEmpty()) scroll->setObjectName(name);
  // The column keeps a name of its own, after the area's.
  content->setObjectName((name.isEmpty() ? QStringLiteral("scroll") : name) + QStringLiteral("Body"));
  return scroll;
}

namespace {
// The two views of a list page, the empty-list view first.
QStackedWidget* listViews(const QString& emptyMessage) {
  // The first page added to a QStackedWidget becomes the current one, so a list page shows its
  // empty message until showList is called.
  auto* views = new QStackedWidget;
  auto* empty = new QWidget;
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addWidget(muestraWidgetSinDatos(emptyMessage));
  views->addWidget(empty);
  return views;
}
}  // namespace

CardList cardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing) {
  CardList list;
  list.views = listViews(emptyMessage);
  auto* column = new QWidget;
  list.cards = new QVBoxLayout(column);
  list.cards->setContentsMargins(margins);
  list.cards->setSpacing(spacing);
  // Cards go in ahead of this stretch, which takes the spare height so that a few cards stay at
  // the top at their own size.
  list.cards->addStretch(1);
  list.scroll = whiteScroll(column, name);
  list.views->addWidget(list.scroll);
  return list;
}

LazyCardList lazyCardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing) {
  LazyCardList list;
  list.views = listViews(emptyMessage);
  list.column = new LazyColumn;
  list.column->setObjectName(name);
  list.column->setPadding(margins);
  list.column->setSpacing(spacing);
  // Must be the second page added, because showList selects index 1.
  list.views->addWidget(list.column);
  return list;
}

void LazyCardList::showEmpty() { views->setCurrentIndex(0); }
void LazyCardList::showList() { views->setCurrentIndex(1); }

// The builder is replaced before the count, so a row of the new list can't be asked of the old
// builder. In between, the old count may still apply: going from 10 rows to 3, indexes 3 to 9 get
// nullptr from the builder made in show().
void LazyCardList::setRows(int count, std::function<QWidget*(int)> builder) {
  column->setRowBuilder(std::move(builder));
  column->setCount(count);
}

void CardList::showEmpty() { views->setCurrentIndex(0); }
void CardList::showList() { views->setCurrentIndex(1); }

void CardList::clear() {
  // Stops at one item, the final stretch from cardList; taking that too would let the cards spread
  // over the height. takeAt hands over the layout item without its widget, so both are deleted
  // here.
  while (cards->count() > 1) {
    QLayoutItem* item = cards->takeAt(0);
    delete item->widget();
    delete item;
  }
}

// Returns the confirming button with no click action of its own; the caller connects it and
// decides when the dialog closes.
QPushButton* addConfirmRow(QWidget* panel, const QString& confirm, const QColor& background, const QColor& foreground,
                           const QString& confirmName) {
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::m);
  QPushButton* cancel = dialogActionButton(QStringLiteral("Cancelar"), theme::line, theme::palette::black, 8);
  cancel->setObjectName(QStringLiteral("cancelar"));
  QPushButton* ok = dialogActionButton(confirm, background, foreground, 8);
  ok->setObjectName(confirmName);
  row->addWidget(cancel, 1);
  row->addWidget(ok, 1);
  ui::setDialogKeys(ok, cancel);
  // The cast is unchecked: the panel must already have a QVBoxLayout as its layout.
  auto* column = static_cast<QVBoxLayout*>(panel->layout());
  column->addSpacing(theme::space::sm);
  column->addLayout(row);
  // With the panel as context, the connection ends when the panel is destroyed, so the captured
  // pointer isn't used after that.
  QObject::connect(cancel, &QPushButton::clicked, panel, [panel] { Navigator::closeRouteOf(panel); });
  return ok;
}

QPushButton* solidButton(const QString& text, const QColor& background, int width, int radius, int pixelSize) {
  auto* button = new QPushButton(text);
  button->setFixedWidth(width);
  // Text of 14 pixels or more gets a 44 pixel minimum height, smaller text 38, so the default size
  // of 13 gives 38.
  button->setMinimumHeight(pixelSize >= 14 ? 44 : 38);
  button->setCursor(Qt::PointingHandCursor);
  ui::setLook(button, ui::chip({.fill = background,
                                .textColor = theme::surface,
                                .radius = radius,
                                .px = pixelSize,
                                .weight = 700,
                                .padV = -1,
                                .hover = background.lighter(112)}));
  return button;
}

namespace {
// Runs a callback once resizing pauses. It is a child of the watched widget, so filter, timer and
// callback go away with it and the caller keeps no handle.
class SettleFilter : public QObject {
 public:
  SettleFilter(QWidget* widget, std::function<void()> fn, int ms) : QObject(widget), fn_(std::move(fn)) {
    timer_.setSingleShot(true);
    timer_.setInterval(ms);
    connect(&timer_, &QTimer::timeout, this, [this] { fn_(); });
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The first placement of a page is not a change of the window's size.
    if (e->type() == QEvent::Resize && static_cast<QWidget*>(watched)->isVisible() &&
        static_cast<QResizeEvent*>(e)->oldSize().isValid())
      timer_.start();
    // The event is only observed; returning true would keep the resize from the widget itself.
    return false;
  }

 private:
  std::function<void()> fn_;
  QTimer timer_;
};
}  // namespace

void onSettledResize(QWidget* widget, std::function<void()> fn, int settleMs) {
  new SettleFilter(widget, std::move(fn), settleMs);
}

QHBoxLayout* cardDateLine(const QString& date, const QString& name) {
  auto* line = new QHBoxLayout;
  line->setSpacing(theme::space::xs);
  // The leading stretch pushes the calendar and the date to the right edge.
  line->addStretch(1);
  auto* calendar = new QLabel;
  calendar->setPixmap(symbolIcon(QStringLiteral("calendar3"), 12, theme::textMuted));
  line->addWidget(calendar);
  QLabel* label = ui::label(date, {11, QFont::Normal, theme::textMuted}, Qt::AlignRight | Qt::AlignVCenter, true);
  label->setObjectName(name);
  label->setWordWrap(false);
  line->addWidget(label);
  return line;
}

}  // namespace profile_ui
