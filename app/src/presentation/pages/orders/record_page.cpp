/*
 * Shows one day of past orders: a date picker, the day's order count and income, and a scrolling
 * list with one row per order. Picking a date, or the page's width crossing the wide limit, leads
 * to crearListado(), which reads the chosen day through the order provider and hands the answer to
 * dayContent(). That function turns each amount into whole cents before it creates any widget,
 * then builds the figures and a lazy list whose rows are made on demand by crearItemServicio().
 * The narrow and the wide layout both exist from the start and share a single day block, which
 * arrange() moves between them. The chosen date is shared state: strip, calendar and read all
 * follow it, so it changes through choose().
 */
#include "presentation/pages/orders/record_page.h"

#include "core/preferences/user_preferences_repository_impl.h"
#include "core/wall_clock.h"
#include "domain/providers/order_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_detail_opener.h"
#include "presentation/pages/orders/order_parts.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/fitting_label.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/month_calendar.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/date_strip.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// An amount as the backend writes it ("185.00", "-5"), read directly: QLocale's parse costs
// about half a microsecond, and a long day has tens of thousands of amounts. Anything else is
// left to QLocale.
std::optional<double> plainDecimal(QStringView s) {
  // Holds the characters without a terminator, since from_chars takes an end pointer. The length
  // check comes before the loop, so n cannot pass the buffer's 32 places.
  char digits[32];
  if (s.size() > qsizetype(sizeof digits)) return std::nullopt;
  int n = 0;
  int run = 0;  // digits since the start or the point
  bool point = false;
  // Accepts an optional leading minus, at least one digit, and at most one point with digits on
  // both sides. "-5" and "185.00" pass, while ".5", "+5", "1e3" and "1,000" return nullopt and
  // take the slower path in cents().
  for (const QChar ch : s) {
    const char16_t c = ch.unicode();
    const bool sign = c == u'-' && n == 0;
    if (c >= u'0' && c <= u'9') {
      ++run;
    } else if (c == u'.' && !point && run > 0) {
      point = true;
      // Starting the count again makes the check after the loop demand a digit behind the point:
      // "5." ends with a run of 0 and is refused, as are "-" and an empty text.
      run = 0;
    } else if (!sign) {
      return std::nullopt;
    }
    digits[n++] = char(c);
  }
  if (run == 0) return std::nullopt;
  double value = 0;
  // from_chars ignores the locale and reports where it stopped, so the value counts only when the
  // whole text was consumed.
  const auto [end, error] = std::from_chars(digits, digits + n, value);
  if (error != std::errc() || end != digits + n) return std::nullopt;
  return value;
}

// An amount of the history's rows as cents: a decimal number, rounded to whole cents.
qint64 cents(const QString& text, const char* what) {
  const QStringView trimmed = QStringView(text).trimmed();
  // Starts as true because only the QLocale path writes it; when plainDecimal() succeeds nothing
  // else sets it.
  bool ok = true;
  const std::optional<double> plain = plainDecimal(trimmed);
  const double value = plain ? *plain : QLocale::c().toDouble(trimmed, &ok);
  // QLocale can read "inf" and "nan" as numbers, and neither can be rounded to cents, hence the
  // finite test beside ok. An empty text fails here too, so it throws instead of counting as 0.
  if (!ok || !std::isfinite(value)) throw std::invalid_argument(std::string(what) + " is not a number");
  // Rounds instead of truncating because many decimals have no exact double: 0.29 * 100 comes out
  // just under 29, and a plain cast would give 28.
  return std::llround(value * 100.0);
}

// What an order adds to the day's income: price - raduvere_fee - rider_tip.
qint64 incomeOf(const OrderModel& o) {
  // Each amount is rounded to cents by itself and the subtraction is in integers, so a long day
  // adds up without drift. With price "185.00", fee "20" and tip "5" the result is 18500 - 2000 -
  // 500 = 16000.
  return cents(o.price, "price") - cents(o.raduvereFee, "raduvere_fee") - cents(o.riderTip, "rider_tip");
}

// The shortest decimal that reads back as the amount, with at least one decimal: $150.0, $87.5.
QString soldText(qint64 c) {
  QString s = QString::number(double(c) / 100.0, 'f', QLocale::FloatingPointShortest);
  // A whole amount comes out of the shortest format without a point: 15000 cents give "150", which
  // becomes "150.0", while 8750 give "87.5" and stay as they are.
  if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
  return QStringLiteral("$") + s;
}

// The wide layout's left column: the calendar, 0.3 of the window wide and 0.7 of it high,
// but never narrower than its month and weekday names need, nor larger than the column.
class CalendarColumn : public QWidget {
 public:
  // Takes the calendar as its child but puts it in no layout; its geometry is set by hand in
  // resizeEvent().
  explicit CalendarColumn(MonthCalendar* calendar) : calendar_(calendar) {
    calendar_->setParent(this);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    const QSize window = this->window() ? this->window()->size() : size();
    const QRect room = rect().adjusted(10, 10, -10, -10);
    const QSize least = calendar_->minimumSizeHint();
    // The outer min lets the available room win over both the share of the window and the
    // calendar's own minimum. In a column 350 wide the room is 330: a window of 1400 asks for 420
    // and gets 330, while one of 1000 asks for 300, if the calendar's minimum allows it, and is
    // centred with 15 free on each side.
    const int w = std::min(room.width(), std::max(least.width(), int(window.width() * 0.3)));
    const int h = std::min(room.height(), std::max(least.height(), int(window.height() * 0.7)));
    calendar_->setGeometry(room.left() + (room.width() - w) / 2, room.top(), w, h);
  }

 private:
  MonthCalendar* calendar_;
};

// An order row. Where the day block is narrow (the wide layout at 601 to about 700 pixels),
// the time goes under the title and the amount with "VER MAS..." under "AQUI VENDISTE: ".
// The list decides from its own width, which the rows' minimum widths do not change.
class RecordRow : public QWidget {
 public:
  // Compares the width inside the margins with what the label and the amount ask for side by side,
  // and turns both lines together. If they need 280 and 260 is left, the title line and the sold
  // line both stack. Before setLines() it does nothing.
  void fitTo(int width) {
    if (!title_ || !sold_) return;
    const QMargins m = layout()->contentsMargins();
    const int soldOnOneLine = soldLabel_->sizeHint().width() + sold_->spacing() + soldAmount_->sizeHint().width();
    const bool narrow = width - m.left() - m.right() < soldOnOneLine;
    const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The direction is set only when it differs, so a resize that changes nothing does not
    // invalidate the row's layout.
    if (title_->direction() != direction) title_->setDirection(direction);
    if (sold_->direction() != direction) sold_->setDirection(direction);
  }
  // Keeps plain pointers to layouts and widgets that belong to the row's own layout tree, so they
  // live as long as the row does.
  void setLines(QBoxLayout* title, QBoxLayout* sold, QWidget* soldLabel, QWidget* soldAmount) {
    title_ = title;
    sold_ = sold;
    soldLabel_ = soldLabel;
    soldAmount_ = soldAmount;
  }

 private:
  QBoxLayout* title_ = nullptr;
  QBoxLayout* sold_ = nullptr;
  QWidget* soldLabel_ = nullptr;
  QWidget* soldAmount_ = nullptr;
};

// "AQUI VENDISTE: " after the kind's icon: orange, or black for a delivery without a courier.
QWidget* soldCaption(const OrderModel& o) {
  auto* soldLabel = new QWidget;
  auto* soldRow = new QHBoxLayout(soldLabel);
  soldRow->setContentsMargins(0, 0, 0, 0);
  soldRow->setSpacing(theme::space::sm);
  auto* icon = new QLabel;
  // Only the icon turns black; the caption's text keeps the accent colour. A pickup stays in the
  // accent colour whatever its assigned flag says.
  const QColor iconColor = o.delivery && !o.assigned ? theme::palette::black : theme::accent;
  icon->setPixmap(symbolIcon(o.delivery ? QStringLiteral("scooter") : QStringLiteral("box-seam"), 16, iconColor));
  icon->setObjectName(o.delivery ? QStringLiteral("deliveryIcon") : QStringLiteral("pickupIcon"));
  soldRow->addWidget(icon);
  soldRow->addWidget(ui::label(QStringLiteral("AQUI VENDISTE: "), {13, QFont::Bold, theme::accent}, Qt::AlignLeft));
  soldRow->addStretch(1);
  return soldLabel;
}

// How the order was paid, after its icon.
QHBoxLayout* paymentLine(const OrderModel& o) {
  auto* third = new QHBoxLayout;
  third->setSpacing(theme::space::sm);
  // Only the id "0" reads as cash; any other value, an empty one included, shows as paid by card.
  const bool cash = o.paymentMethodId == QLatin1String("0");
  auto* payIcon = new QLabel;
  payIcon->setPixmap(symbolIcon(cash ? QStringLiteral("coin") : QStringLiteral("credit-card"), 14, theme::textMuted));
  third->addWidget(payIcon);
  QLabel* pay = ui::label(cash ? QStringLiteral("Pagado en efectivo") : QStringLiteral("Pagado con tarjeta"),
                          {12, QFont::Normal, theme::textMuted}, Qt::AlignLeft);
  pay->setObjectName(QStringLiteral("recordPayment"));
  third->addWidget(pay, 1);
  return third;
}

// Fits the rows to the list's viewport whenever it changes size.
class RowsFitter : public QObject {
 public:
  // The viewport is both the parent and the watched object, so the fitter is deleted with it and
  // needs no other owner.
  explicit RowsFitter(QWidget* viewport) : QObject(viewport) { viewport->installEventFilter(this); }

 protected:
  // Covers the rows that already exist when the width changes; rows built later get the current
  // width from the row builder. RecordRow has no Q_OBJECT macro, so the rows are told apart with
  // dynamic_cast instead of qobject_cast.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      for (QWidget* w : watched->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* row = dynamic_cast<RecordRow*>(w)) row->fitTo(static_cast<QWidget*>(watched)->width());
    // False lets the viewport handle the resize as usual; the filter only listens.
    return false;
  }
};

}  // namespace

QString RecordPage::dateText(QDate date) {
  // Month and day are not padded: 7 March 2024 gives "2024/3/7". crearListado() passes this text
  // to the provider as the day to read.
  return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Throws std::invalid_argument for an amount that is not a number, as incomeOf() does; an empty
// list gives 0.
qint64 RecordPage::incomeCents(const QList<OrderModel>& orders) {
  qint64 sum = 0;
  for (const auto& o : orders) sum += incomeOf(o);
  return sum;
}

QString RecordPage::incomeText(qint64 c) {
  // The sign is split off first because integer division would lose it on small losses: -50 / 100
  // is 0, yet the text must be "$ -0.50". The cents are padded to two digits, so -12305 gives "$
  // -123.05".
  const qint64 magnitude = c < 0 ? -c : c;
  return QStringLiteral("$ ") + (c < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
         QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString RecordPage::rowAmount(const OrderModel& o) {
  // The same sum that dayContent() works out for its rows, so the two must change together. An
  // income of 16000 cents with a wallet payment of "10" gives "$170.0".
  return soldText(incomeOf(o) + cents(o.walletPayment, "wallet_payment"));
}

// Delegates with an order provider of its own; the other constructor takes one from the caller.
RecordPage::RecordPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : RecordPage(prefs, std::make_shared<OrderProvider>(), parent) {}

RecordPage::RecordPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders, QWidget* parent)
    : QWidget(parent), prefs_(prefs), orders_(std::move(orders)), chosen_(wall_clock::today()) {
  setObjectName(QStringLiteral("record"));
  ui::paintWhite(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* top = new TopBar;
  auto* avatarHolder = new QWidget;
  auto* avatarRow = new QHBoxLayout(avatarHolder);
  avatarRow->setContentsMargins(theme::space::s, 0, 0, 0);
  avatarRow->addWidget(new ProfileAvatar(prefs_, 20, ProfileAvatar::Placeholder::Never));
  top->setLeading(avatarHolder);
  column->addWidget(top);

  const QDate today = wall_clock::today();
  const QDate first = today.addDays(-kDaysBack);
  // One more than kDaysBack because both ends count: the strip then runs from the first day up to
  // today, the same range the calendar gets below.
  strip_ = new DateStrip(first, kDaysBack + 1);
  strip_->setSelectedDate(today);
  // Connected after the first selection, so setting today at construction cannot reach choose()
  // and start a read before the page is arranged.
  connect(strip_, &DateStrip::dateSelected, this, [this](QDate d) { choose(d); });
  calendar_ = new MonthCalendar;
  calendar_->setDateRange(first, today);
  calendar_->setChosenDate(today);
  connect(calendar_, &MonthCalendar::datePicked, this, [this](QDate d) { choose(d); });

  // The one day block for both layouts. It sits in neither slot until arrange() places it.
  day_ = new ReadView(QStringLiteral("Error al consultar los indicadores"));
  day_->setObjectName(QStringLiteral("recordDay"));

  auto* body = new QWidget;
  // Holds the narrow and the wide page on top of each other, one visible at a time. The top bar
  // and the navigation bar stay outside it and serve both.
  layouts_ = new QStackedLayout(body);

  narrow_ = new QWidget;
  auto* narrowColumn = new QVBoxLayout(narrow_);
  narrowColumn->setContentsMargins(0, theme::space::xs, 0, 0);
  narrowColumn->setSpacing(0);
  QLabel* title = ui::label(QStringLiteral("HISTORIAL"), {20, QFont::Bold, theme::text}, Qt::AlignCenter);
  title->setObjectName(QStringLiteral("recordTitle"));
  narrowColumn->addWidget(title);
  narrowColumn->addSpacing(theme::space::lx);
  narrowColumn->addWidget(strip_);
  narrowSlot_ = new QVBoxLayout;
  narrowColumn->addLayout(narrowSlot_, 1);
  layouts_->addWidget(narrow_);

  wideHolder_ = new QWidget;
  auto* wideRow = new QHBoxLayout(wideHolder_);
  wideRow->setContentsMargins(0, 0, 0, 0);
  wideRow->setSpacing(0);
  auto* left = new CalendarColumn(calendar_);
  // The fixed width leaves the rest of the row to the day block, and CalendarColumn sizes the
  // calendar within it.
  left->setFixedWidth(350);
  wideRow->addWidget(left);
  wideSlot_ = new QVBoxLayout;
  wideRow->addLayout(wideSlot_, 1);
  layouts_->addWidget(wideHolder_);

  column->addWidget(body, 1);
  column->addWidget(new NavigationBarPage(prefs_, this));
  // The layout, and with it the first read, waits for the page's first size.
}

LazyColumn* RecordPage::dayList() const { return list_; }

// Both date pickers end here, so each follows a choice made in the other. A date that is invalid,
// in the future or more than kDaysBack days old is ignored and the current day stays. Today is
// asked for again on each call, so the limits move on when the page stays open past midnight.
void RecordPage::choose(QDate date) {
  const QDate today = wall_clock::today();
  if (!date.isValid() || date < today.addDays(-kDaysBack) || date > today) return;
  // Must be set before crearListado(), which takes the day to read from this field.
  chosen_ = date;
  strip_->setSelectedDate(date);
  calendar_->setChosenDate(date);
  crearListado();
}

void RecordPage::arrange(bool wide) {
  wide_ = wide;
  arranged_ = true;
  QVBoxLayout* slot = wide ? wideSlot_ : narrowSlot_;
  // Adding the block to a slot also takes it out of the other layout and gives it its new parent,
  // so no removal is needed first.
  slot->addWidget(day_);
  layouts_->setCurrentWidget(wide ? wideHolder_ : narrow_);
}

void RecordPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QSize window = this->window() ? this->window()->size() : size();
  // The list's height follows the window, not the page: 600 pixels for a window 1000 high. It is
  // updated on every resize, also when the layout stays the same.
  if (list_) list_->setMaximumHeight(int(window.height() * 0.6));
  const bool wide = width() > kWideLayout;
  // arranged_ forces the first pass, when wide_ says nothing yet about a layout in use. After that
  // only crossing the limit arranges and reads again; a width of exactly kWideLayout still counts
  // as narrow.
  if (!arranged_ || wide != wide_) {
    arrange(wide);
    crearListado();  // a new layout reads the day again
  }
}

void RecordPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Coming back to the page sends another show event; the flag keeps the strip where the user left
  // it.
  if (shownOnce_) return;
  shownOnce_ = true;
  // After the first frame the strip shows the chosen day.
  QPointer<DateStrip> strip(strip_);
  // The callback given to the navigator is not tied to this page's lifetime, so it checks that the
  // strip still exists. The timer used without a navigator has the page as its context and is
  // dropped with it.
  auto scroll = [strip] {
    if (strip) strip->scrollToSelected();
  };
  if (Navigator* nav = Navigator::of(this))
    nav->addPostFrameCallback(scroll);
  else
    QTimer::singleShot(0, this, scroll);
}

void RecordPage::crearListado() {
  // The answer may arrive after the page is gone; the guarded pointer is then null and the
  // callback returns without touching anything.
  QPointer<RecordPage> self(this);
  day_->read<QList<OrderModel>>(orders_->getRecord(prefs_.getRestaurantId(), dateText(chosen_)),
                                [self](const QList<OrderModel>& list) {
                                  if (!self) return;
                                  // Worked out first: an amount that is not a number leaves the
                                  // error text, not half a day.
                                  QWidget* content = self->dayContent(list);
                                  // Reached only when dayContent() did not throw, so ordenes_
                                  // holds the last day whose amounts could all be read.
                                  self->ordenes_ = list;
                                  self->day_->setContent(content);
                                });
}

QWidget* RecordPage::dayContent(const QList<OrderModel>& orders) {
  // Every amount is read here, once: one that is not a number throws before anything shows.
  qint64 income = 0;
  // Runs parallel to orders: sold.at(i) belongs to orders.at(i), which the row builder relies on.
  QVector<qint64> sold;
  sold.reserve(orders.size());
  for (const auto& o : orders) {
    const qint64 in = incomeOf(o);
    income += in;
    sold << in + cents(o.walletPayment, "wallet_payment");
  }

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("recordContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(crearIndicadores(int(orders.size()), income));
  column->addWidget(ui::divider(theme::palette::grey400));
  // An empty day still shows its figures, "0" and "$ 0.00", above the message, and returns before
  // a list is made.
  if (orders.isEmpty()) {
    column->addWidget(muestraWidgetSinDatos(QStringLiteral("Este dia no tienes registro de servicios en tu historial."),
                                            QStringLiteral("lib/src/assets/shopping_bag.json")),
                      1);
    return content;
  }
  auto* list = new LazyColumn;
  list->setObjectName(QStringLiteral("recordList"));
  // Painted as a scroll area with a white background: its scroll bar takes its shades from it.
  ui::setLook(list, ui::looks::lazyColumn());
  // Only the rows on screen are built; each knows its order and amount from the day's copy.
  list->setRowBuilder([this, list, orders, sold](int i) -> QWidget* {
    return crearItemServicio(orders.at(i), soldText(sold.at(i)), list->viewport()->width());
  });
  list->setCount(int(orders.size()));
  new RowsFitter(list->viewport());
  const QSize window = this->window() ? this->window()->size() : size();
  // Set here as well as in resizeEvent(), since a new day usually arrives without any resize to
  // apply the limit.
  list->setMaximumHeight(int(window.height() * 0.6));
  list_ = list;
  column->addWidget(list, 1);
  column->addSpacing(30);
  column->addStretch(0);  // what the list's box leaves stays below it, not in the band
  return content;
}

QWidget* RecordPage::crearIndicadores(int count, qint64 income) {
  auto* band = new QWidget;
  band->setObjectName(QStringLiteral("recordIndicators"));
  // Fixed vertically, so spare height goes to the list or the message below and not to the
  // figures.
  band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* grid = new QGridLayout(band);
  grid->setContentsMargins(theme::space::ms, theme::space::m, theme::space::ms, theme::space::m);
  grid->setVerticalSpacing(theme::space::xxs);
  grid->addWidget(ui::label(QStringLiteral("SERVICIOS:"), {13, QFont::Bold, theme::palette::black}, Qt::AlignCenter), 0,
                  0);
  grid->addWidget(ui::label(QStringLiteral("INGRESOS:"), {13, QFont::Bold, theme::palette::black}, Qt::AlignCenter), 0,
                  1);
  // Large figures shrink to their half of a narrow day block.
  QLabel* services = boldFigure(QString::number(count), 30, 14, theme::accent);
  services->setObjectName(QStringLiteral("recordServices"));
  QLabel* money = boldFigure(incomeText(income), 30, 14, theme::accent);
  money->setObjectName(QStringLiteral("recordIncome"));
  grid->addWidget(services, 1, 0);
  grid->addWidget(money, 1, 1);
  // Equal stretch gives each figure half the band, however long the income is.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return band;
}

// Builds one row for the list. The width is the viewport's at that moment, so a new row starts
// with the right line direction instead of waiting for the next resize.
QWidget* RecordPage::crearItemServicio(const OrderModel& o, const QString& sold, int width) {
  auto* row = new RecordRow;
  row->setObjectName(QStringLiteral("recordRow"));
  row->setProperty("orderId", o.id);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(theme::space::l, theme::space::s, theme::space::l, 0);
  column->setSpacing(theme::space::xs);

  auto* first = new QBoxLayout(QBoxLayout::LeftToRight);
  QLabel* title = ui::label(QStringLiteral("#") + o.id + QStringLiteral(" - ") + o.name,
                            {13, QFont::Bold, theme::palette::black}, Qt::AlignLeft);
  // A long name wraps onto more lines instead of widening the row beyond the list.
  title->setWordWrap(true);
  first->addWidget(title, 1);
  first->addWidget(
      ui::label(formateaFecha(o.created), {12, QFont::Normal, theme::textMuted}, Qt::AlignRight | Qt::AlignVCenter));
  column->addLayout(first);

  // The sold line: the label and the amount, then "VER MAS..." at the right.
  auto* second = new QBoxLayout(QBoxLayout::LeftToRight);
  second->setSpacing(theme::space::sm);
  QWidget* soldLabel = soldCaption(o);
  second->addWidget(soldLabel);
  QWidget* soldAmount = soldAmountWithMore(o, sold);
  second->addWidget(soldAmount, 1);
  column->addLayout(second);
  row->setLines(first, second, soldLabel, soldAmount);
  // Has to follow setLines() and the filling of both lines: it returns early without the pointers,
  // and it measures the size hints of the finished label and amount.
  row->fitTo(width);

  column->addLayout(paymentLine(o));
  column->addSpacing(theme::space::sm);
  column->addWidget(ui::divider(theme::palette::grey750));
  return row;
}

QWidget* RecordPage::soldAmountWithMore(const OrderModel& o, const QString& sold) {
  auto* soldAmount = new QWidget;
  auto* amountRow = new QHBoxLayout(soldAmount);
  amountRow->setContentsMargins(0, 0, 0, 0);
  amountRow->setSpacing(theme::space::sm);
  QLabel* amount = ui::label(sold, {13, QFont::Bold, theme::palette::black}, Qt::AlignLeft);
  amount->setObjectName(QStringLiteral("recordAmount"));
  amountRow->addWidget(amount);
  // Takes up the free width between the amount and the button, which keeps "VER MAS..." at the
  // right edge in both line directions.
  amountRow->addStretch(1);
  auto* more = new QPushButton(QStringLiteral("VER MAS..."));
  more->setObjectName(QStringLiteral("verMas"));
  more->setCursor(Qt::PointingHandCursor);
  more->setFlat(true);
  ui::setFont(more, ui::text::strong().sized(theme::type::body));
  ui::setLook(more, ui::textButton({.color = theme::accent,
                                    .hover = theme::palette::orange50,
                                    .padV = theme::space::xs,
                                    .padH = theme::space::s,
                                    .radius = theme::radius::small,
                                    .radiusOnHover = true}));
  // The click comes long after this call, so the handler keeps its own copies of the id and the
  // flag instead of a reference to the order.
  const QString id = o.id;
  const bool delivery = o.delivery;
  connect(more, &QPushButton::clicked, this, [this, id, delivery] { openOrderDetail(this, prefs_, id, delivery); });
  amountRow->addWidget(more);
  return soldAmount;
}

