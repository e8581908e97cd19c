/*
 * Shows the orders a read delivers, with a band of day figures above them and notices chosen by
 * the payment state. An answer arrives through the ReadView and is stored in orders_; shown_ and
 * keys_ are then derived from it, entry for entry, and the LazyColumn calls makeRow and updateRow
 * with indexes into shown_. Those two lists therefore have to change together, before the column
 * gets its keys. Taps and confirmed archiving leave as signals. A payment change only switches
 * visibility and height, and waits in owing_ and blocked_ until the first answer is in.
 */
#include "presentation/pages/orders/order_list_view.h"

#include "core/async/task_utils.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kDisabledWithOrders = QStringLiteral(
    "Tu cuenta fue deshabilitada porque tienes un adeudo pendiente. Para poder reactivarla es necesario que saldes la "
    "cuenta de la semana.");
const QString kDisabledEmpty = QStringLiteral(
    "Tu cuenta fue deshabilitada porque tienes un adeudo pendiente. Para poder reactivarla es necesario saldar el pago "
    "pendiente.");
const QString kEmpty = QStringLiteral("Sin servicios activos \n\n en este momento.");

// Lists longer than this are freed on a worker thread.
constexpr qsizetype kReleaseAside = 500;

QLabel* cellLabel(const QString& text, int pixelSize, const QColor& color, QWidget* parent) {
  QLabel* l = ui::label(text, {pixelSize, QFont::Bold, color}, Qt::AlignCenter);
  l->setParent(parent);
  return l;
}

// The payment notice: a card holding one text button.
class PaymentNotice : public ui::TapArea {
 public:
  // The whole card reacts to a tap, not just its text, because the tap handler belongs to the
  // TapArea underneath.
  explicit PaymentNotice(std::function<void()> onTap) : ui::TapArea(std::move(onTap)) {
    setObjectName(QStringLiteral("paymentNotice"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, theme::space::m, 18, 18);
    row->setSpacing(theme::space::m);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon(QStringLiteral("scooter"), 22, theme::palette::orange900));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    text_ = new QLabel(
        QStringLiteral("Tu balance de comisiones ha llegado a su minimo de pago. Clic aqui para verlo."), this);
    text_->setObjectName(QStringLiteral("paymentNoticeText"));
    text_->setWordWrap(true);
    ui::styleLabel(text_, {theme::type::body, QFont::DemiBold, theme::palette::orange900});
    row->addWidget(text_, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is drawn smaller than the widget, with the widest margin below, so the shadow
    // painted 2 pixels lower still fits inside the widget's own area.
    const QRectF card = QRectF(rect()).adjusted(6, 4, -6, -12);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::shade(22));
    p.drawRoundedRect(card.translated(0, 2), 6, 6);
    p.setBrush(underMouse() ? theme::palette::amber50 : theme::surface);
    p.drawRoundedRect(card, 6, 6);
  }

 private:
  QLabel* text_;
};

}  // namespace

// ---- the indicator band ----------------------------------------------------

IndicatorBand::IndicatorBand(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("indicatorBand"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Has no parent yet: the ReadView further down receives it as the content to show.
  auto* band = new QWidget;
  band->setFixedHeight(100);
  auto* row = new QHBoxLayout(band);
  row->setContentsMargins(theme::space::s, theme::space::s, theme::space::s, theme::space::s);
  // Builds one column of the band, a caption over a large value. The value label goes out through
  // the pointer, and the cell itself is returned so that a caller can hide caption and value
  // together.
  auto cell = [band, row](const QString& label, QLabel** value) {
    auto* c = new QWidget(band);
    auto* col = new QVBoxLayout(c);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(theme::space::xxs);
    col->addStretch();
    col->addWidget(cellLabel(label, 13, theme::palette::black, c));
    *value = cellLabel(QString(), 30, theme::accent, c);
    col->addWidget(*value);
    col->addStretch();
    row->addWidget(c, 1);
    return c;
  };
  cell(QStringLiteral("SERVICIOS HOY:"), &trips_);
  trips_->setObjectName(QStringLiteral("todayTrips"));
  incomeCell_ = cell(QStringLiteral("INGRESOS HOY:"), &income_);
  income_->setObjectName(QStringLiteral("todayIncome"));
  read_ = new ReadView(QStringLiteral("Error al consultar los indicadores"), band, this);
  read_->setMinimumHeight(100);
  outer->addWidget(read_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Hands the read to the ReadView and fills the two figures when a value arrives. The callback may
// run after the band is destroyed, so it holds a QPointer and returns when that is null.
void IndicatorBand::refresh(QCoro::Task<ApiResult<RestaurantIndicatorsModel>> read, std::function<bool()> showIncome) {
  QPointer<IndicatorBand> self(this);
  read_->read<RestaurantIndicatorsModel>(std::move(read), [self, showIncome](const RestaurantIndicatorsModel& m) {
    if (!self) return;
    self->trips_->setText(m.todaytrips);
    self->income_->setText(QStringLiteral("$ ") + m.todayincome);
    // Asked here and not at the call, so a change during the read still counts. An empty function
    // leaves the income visible.
    self->incomeCell_->setVisible(showIncome ? showIncome() : true);
  });
}

QString IndicatorBand::tripsText() const { return trips_->text(); }
QString IndicatorBand::incomeText() const { return income_->text(); }
// isHidden() tells whether the cell itself was hidden, so the answer is right even while the band
// or its window is not on screen; isVisible() would be false then.
bool IndicatorBand::showsIncome() const { return !incomeCell_->isHidden(); }

// ---- the list --------------------------------------------------------------

OrderListView::OrderListView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("orderList"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  // Everything the list can show sits in this one column, which the ReadView takes as its content.
  column_ = new QWidget;
  columnLayout_ = new QVBoxLayout(column_);
  columnLayout_->setContentsMargins(0, 0, 0, 0);
  columnLayout_->setSpacing(0);

  notice_ = new PaymentNotice([this] { emit paymentNoticeTapped(); });
  disabledFull_ = muestraWidgetSinDatos(kDisabledWithOrders);
  disabledFull_->setObjectName(QStringLiteral("disabledAccount"));
  disabledEmpty_ = muestraWidgetSinDatos(kDisabledEmpty);
  disabledEmpty_->setObjectName(QStringLiteral("disabledAccount"));
  empty_ = muestraWidgetSinDatos(kEmpty, QStringLiteral("lib/src/assets/shopping_bag.json"));
  empty_->setObjectName(QStringLiteral("emptyList"));

  rowsArea_ = new LazyColumn;
  rowsArea_->setObjectName(QStringLiteral("rowsArea"));
  // One sheet for every row's buttons, on the widget that holds the rows.
  ui::setLook(rowsArea_->viewport(), {OrderRow::styleSheet()});
  // Room below the last row, so it scrolls clear of the action button floating over the list.
  rowsArea_->setPadding(QMargins(0, 0, 0, 80));
  // The layout can move or resize the rows area while this view keeps its own geometry, for
  // instance when the notice appears. Watching the area catches those cases for the room under the
  // floating button.
  rowsArea_->installEventFilter(this);
  rowsArea_->setRowBuilder([this](int index) { return makeRow(index); });
  rowsArea_->setRowUpdater([this](int index, QWidget* row) { return updateRow(index, row); });
  filler_ = new QWidget;
  filler_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

  columnLayout_->addWidget(notice_);
  columnLayout_->addWidget(disabledFull_, 1);
  columnLayout_->addWidget(disabledEmpty_, 1);
  columnLayout_->addWidget(empty_, 1);
  columnLayout_->addWidget(rowsArea_, 1);
  columnLayout_->addWidget(filler_);  // takes what the box leaves
  // All parts start hidden; applyPaymentPart shows the right ones after the first answer.
  for (QWidget* w : {notice_, disabledFull_, disabledEmpty_, empty_, static_cast<QWidget*>(rowsArea_), filler_}) w->hide();

  read_ = new ReadView(QStringLiteral("Error al consultar la información"), column_, this);
  outer->addWidget(read_);
}

// Swaps the band at the top of the column. band_ is a QPointer, so a band destroyed elsewhere
// reads as null here and is not touched.
void OrderListView::setIndicatorBand(IndicatorBand* band) {
  if (band_ == band) return;
  // A band taken away stays with its parent until its new owner takes it.
  if (band_) columnLayout_->removeWidget(band_);
  band_ = band;
  if (band_) {
    // Changing the parent hides a widget in Qt, which is why show() has to follow once it is in
    // the layout.
    band_->setParent(column_);
    columnLayout_->insertWidget(0, band_);
    band_->show();
  }
}

// Starts a read and, on its answer, updates the rows in place. The steps are ordered: answered_ is
// set first because applyPaymentPart returns early without it, and listRead goes out last so that
// its receivers find the new list already in place.
void OrderListView::refresh(QCoro::Task<ApiResult<QList<OrderModel>>> read) {
  QPointer<OrderListView> self(this);
  read_->read<QList<OrderModel>>(std::move(read), [self](const QList<OrderModel>& orders) {
    if (!self) return;
    self->answered_ = true;
    // The old list is held until the rows have moved to the new one. shown_ may share its data, so
    // only after applyList can letting go of it free the orders.
    QList<OrderModel> previous = std::exchange(self->orders_, orders);
    self->applyList(orders);
    // Usually the last holder of the previous answer by now.
    if (previous.size() > kReleaseAside) async::releaseAside(std::move(previous));
    self->applyPaymentPart();
    emit self->listRead(orders);
  });
}

// Can be called before any answer: the flags are kept and take effect with the first list.
void OrderListView::setPaymentState(bool owing, bool blocked) {
  owing_ = owing;
  blocked_ = blocked;
  applyPaymentPart();
}

// Finds the order row in either form, bare or inside a swipe row. A null widget gives null, so
// callers can pass on a row that is not built.
OrderRow* OrderListView::orderRowOf(QWidget* outer) {
  if (auto* swipe = qobject_cast<SwipeRow*>(outer)) return qobject_cast<OrderRow*>(swipe->child());
  return qobject_cast<OrderRow*>(outer);
}

// Builds the widget for one entry of shown_. Delivery orders get the bare row; pickup orders are
// wrapped in a swipe row that can archive them after a confirmation.
QWidget* OrderListView::makeRow(int index) {
  const OrderModel& order = shown_.at(index);
  auto* row = new OrderRow(order);
  // The row may move and change its order: the handlers ask it for its order when they run.
  QPointer<OrderRow> guard(row);
  connect(row, &OrderRow::tapped, this, [this, guard] {
    if (guard) emit rowTapped(guard->order());
  });
  connect(row, &OrderRow::aceptarPressed, this, [this, guard] {
    if (guard) emit aceptarPressed(guard->order().id);
  });
  connect(row, &OrderRow::rechazarPressed, this, [this, guard] {
    if (guard) emit rechazarPressed(guard->order().id);
  });
  if (order.delivery) return row;

  auto* swipe = new SwipeRow(row);
  swipe->setObjectName(QStringLiteral("archiveRow"));
  SwipeRow::Background band;
  band.color = theme::palette::red500;
  band.icon = symbolIcon(QStringLiteral("box-seam"), 20, theme::surface);
  band.label = QStringLiteral("ARCHIVAR");
  swipe->setBackground(SwipeRow::Direction::EndToStart, band);
  QPointer<OrderListView> self(this);
  // Opens the confirmation and returns its pending result. Without a view or a navigator there is
  // nobody to ask, so the answer is an immediate no.
  swipe->setConfirm([self](SwipeRow::Direction) -> RouteResult {
    Navigator* nav = self ? Navigator::of(self) : nullptr;
    if (!nav) return RouteResult::completed(false);
    QWidget* frame = dialogPanel(QStringLiteral("CONFIRMACION"), QStringLiteral("Solo para confirmar, ¿Ya entregaste este pedido?"));
    frame->setObjectName(QStringLiteral("archiveConfirm"));
    // The route is looked up at the click, since the panel is not shown in one yet when this is
    // written. Removing that particular route carries the answer back through the dialog's result.
    auto answer = [frame](bool yes) {
      if (Route* r = Route::of(frame)) r->navigator()->removeRoute(r, yes);
    };
    QPushButton* no = dialogActionButton(QStringLiteral("NO, cancelar"), theme::palette::grey200, theme::palette::black);
    no->setObjectName(QStringLiteral("archiveNo"));
    QPushButton* yes = dialogActionButton(QStringLiteral("SI, archivar"), theme::palette::red500, theme::surface);
    yes->setObjectName(QStringLiteral("archiveYes"));
    QObject::connect(no, &QPushButton::clicked, frame, [answer] { answer(false); });
    QObject::connect(yes, &QPushButton::clicked, frame, [answer] { answer(true); });
    ui::setDialogKeys(yes, no);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(no);
    buttons->addWidget(yes);
    // The cast is unchecked: it relies on dialogPanel giving its panel a vertical box layout.
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(buttons);
    return nav->showDialog(frame, true, QStringLiteral("archiveConfirm"));
  });
  connect(swipe, &SwipeRow::dismissed, this, [this, swipe] {
    // The row goes at once; the next read brings it back while the backend still lists it.
    const int index = rowsArea_->indexOf(swipe);
    // The swipe row may no longer belong to the column, for example after a read took its order
    // off the list; there is nothing to remove then.
    if (index < 0) return;
    // Copied before the removal, because the entry it comes from is gone by the time the signal is
    // sent.
    const QString id = shown_.at(index).id;
    // Both lists lose the same index before the column hears of it, keeping row, key and order
    // aligned. orders_ stays as read, so applyPaymentPart still counts this order until the next
    // answer.
    shown_.removeAt(index);
    keys_.removeAt(index);
    rowsArea_->setKeys(keys_);
    emit archiveConfirmed(id);
  });
  return swipe;
}

// Gives an existing widget the order now at its index. False means the widget does not fit that
// order and cannot be reused.
bool OrderListView::updateRow(int index, QWidget* outer) {
  const OrderModel& order = shown_.at(index);
  OrderRow* row = orderRowOf(outer);
  // A pickup row sits in a swipe row, a delivery row does not: a change of kind builds anew.
  if (!row || (qobject_cast<SwipeRow*>(outer) != nullptr) == order.delivery) return false;
  row->setOrder(order);
  return true;
}

// Makes the new list the column's content. Keys must be unique because they identify rows between
// reads: ids 7, 7, 9, 7 become "7", "7#1", "9", "7#2".
void OrderListView::applyList(const QList<OrderModel>& orders) {
  // Keys in list order; a repeated id gets its own row ("id#1", "id#2"...).
  QStringList keys;
  keys.reserve(orders.size());
  QSet<QStringView> seen;  // views of `orders`' own ids
  seen.reserve(orders.size());
  QHash<QString, int> repeats;
  for (const OrderModel& o : orders) {
    // Comparing the size before and after the insert shows whether the id was new, with one lookup
    // in place of two.
    const qsizetype before = seen.size();
    seen.insert(o.id);
    if (seen.size() != before)
      keys << o.id;
    else
      keys << o.id + QLatin1Char('#') + QString::number(++repeats[o.id]);
  }
  // shown_ has to be replaced before setKeys, as the column's callbacks read orders from it by
  // index.
  QList<OrderModel> previous = std::exchange(shown_, orders);
  keys_ = keys;
  rowsArea_->setKeys(keys_);
  if (previous.size() > kReleaseAside) async::releaseAside(std::move(previous));
}

// Picks the visible parts from three facts: has orders, owing, blocked. Owing alone gives the
// notice and the boxed rows; owing and blocked gives the notice and a disabled text; not owing
// gives plain rows whatever blocked says. An empty list shows the empty view unless both flags are
// set.
void OrderListView::applyPaymentPart() {
  if (!answered_) return;
  const bool hasOrders = !orders_.isEmpty();
  const bool rows = hasOrders && !(owing_ && blocked_);
  const bool boxed = rows && owing_;
  notice_->setVisible(owing_);
  disabledFull_->setVisible(hasOrders && owing_ && blocked_);
  disabledEmpty_->setVisible(!hasOrders && owing_ && blocked_);
  empty_->setVisible(!hasOrders && !(owing_ && blocked_));
  rowsArea_->setVisible(rows);
  // With the rows limited in height, the filler takes the rest of the column and keeps the box at
  // the top.
  filler_->setVisible(boxed);
  // The box is 55 % of the window's height, but never more than the room left to it, so
  // the last rows can always be scrolled into view.
  rowsArea_->setMinimumHeight(0);
  boxHeight_ = -1;
  if (boxed) {
    // With a window 800 pixels high the box may reach 440. It is set as a maximum with a minimum
    // of 0, so the layout can still shrink it.
    const int windowHeight = window() ? window()->height() : height();
    boxHeight_ = int(windowHeight * 0.55);
    rowsArea_->setMaximumHeight(boxHeight_);
  } else {
    // Lifts the limit left by an earlier boxed state; otherwise the rows would stay short after
    // the debt is settled.
    rowsArea_->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void OrderListView::resizeEvent(QResizeEvent*) {
  // Only the boxed state depends on the window's height, so only that one is worked out again.
  if (owing_ && !blocked_) applyPaymentPart();
  leaveRoomForButton();
}

void OrderListView::moveEvent(QMoveEvent*) { leaveRoomForButton(); }

bool OrderListView::eventFilter(QObject* watched, QEvent* event) {
  // Only observes: the event still goes on to the rows area.
  if (watched == rowsArea_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    leaveRoomForButton();
  return QWidget::eventFilter(watched, event);
}

void OrderListView::setFloatingButton(std::function<QRect()> rectInWindow) {
  floatingButton_ = std::move(rectInWindow);
  leaveRoomForButton();
}

// Reserves space at the bottom of the rows where the floating button covers them. The inset is set
// on every call, so it returns to 0 once the button is gone or lies beside the list.
void OrderListView::leaveRoomForButton() {
  const QRect button = floatingButton_ ? floatingButton_() : QRect();
  int room = 0;
  if (!button.isEmpty() && window()) {
    // Brought into window coordinates to match the button's rectangle. QRect's bottom is
    // inclusive: an area from y 100 with height 500 ends at 599, and a button starting at 540
    // needs 599 - 540 + 1 = 60 pixels. The cap at half the height keeps some rows in view.
    const QRect area(rowsArea_->mapTo(window(), QPoint(0, 0)), rowsArea_->size());
    if (button.left() <= area.right() && button.right() >= area.left() && button.top() <= area.bottom())
      room = std::min(area.bottom() - button.top() + 1, area.height() / 2);
  }
  rowsArea_->setBottomInset(room);
}

// Rows that are not built come back as null and are skipped, so positions in this list are not
// indexes into the orders.
QList<OrderRow*> OrderListView::rows() const {
  QList<OrderRow*> list;
  for (int i = 0; i < rowsArea_->count(); ++i)
    if (OrderRow* r = rowAt(i)) list << r;
  return list;
}

OrderRow* OrderListView::rowAt(int index) const { return orderRowOf(rowsArea_->rowWidget(index)); }

// With a repeated id this finds the first row, the one whose key is the plain id.
OrderRow* OrderListView::rowFor(const QString& orderId) const { return rowAt(indexOf(orderId)); }

// Null for a delivery order too, since its row is not wrapped.
SwipeRow* OrderListView::swipeRowFor(const QString& orderId) const {
  return qobject_cast<SwipeRow*>(rowsArea_->rowWidget(indexOf(orderId)));
}

OrderRow* OrderListView::showRow(const QString& orderId) {
  return orderRowOf(rowsArea_->ensureRowVisible(indexOf(orderId)));
}

bool OrderListView::noticeShown() const { return answered_ && !notice_->isHidden(); }

// Reads the text back from the widget that is showing; the two are never shown together, as one
// needs orders and the other an empty list.
QString OrderListView::disabledText() const {
  if (!answered_) return {};
  if (!disabledFull_->isHidden()) return kDisabledWithOrders;
  if (!disabledEmpty_->isHidden()) return kDisabledEmpty;
  return {};
}

bool OrderListView::emptyViewShown() const { return answered_ && !empty_->isHidden(); }
bool OrderListView::rowsShown() const { return answered_ && !rowsArea_->isHidden(); }
// Gives -1 also when the rows are shown without a box, because applyPaymentPart resets the height
// each time.
int OrderListView::rowsBoxHeight() const { return rowsShown() ? boxHeight_ : -1; }
