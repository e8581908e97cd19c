/*
 * Shows the restaurant's coupons as a lazily built column of swipeable cards and leads each action
 * on a card to a sheet or a confirmation dialog. The first show starts the first read; refresh()
 * passes the provider's answer to the ReadView, and a successful list reaches showCoupons(), which
 * builds the cards as rows are asked for. When a sheet closes or a confirmed change is done,
 * another refresh() brings the list back in line with the backend. Cards and their buttons hold
 * copies of their coupon, and the callbacks of reads, cards and dialogs go through a QPointer, so
 * they do nothing once the page is gone.
 */
#include "presentation/pages/payments/coupons_page.h"

#include "core/async/task_utils.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/wall_clock.h"
#include "domain/providers/restaurant_coupons_provider.h"
#include "presentation/pages/payments/coupons_details_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/failed_change.h"
#include "presentation/widgets/bar_bottom_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One line of a card's title: its whole text while there is room, cut anywhere when not.
QLabel* titlePart(const QString& text, bool bold) {
  auto* l = new ElidedLabel(text);
  ui::styleLabel(l, ui::TextStyle{theme::type::bodyLarge, bold ? QFont::Bold : QFont::Normal, theme::palette::black},
                 ui::Paint::Palette);
  l->setElideAnywhere(true);
  l->setHugsText(true);
  return l;
}

// A tinted chip is filled with its own colour at alpha 38 of 255, about 15 %, and has no visible
// border; otherwise it gets the plain surface and a line. The label is named after the chip, so
// "visibilityChip" holds "visibilityChipText".
QWidget* chip(const QString& symbol, const QString& text, const QColor& color, bool tinted, const QString& name) {
  QFrame* w = ui::card(name, {.fill = tinted ? theme::withAlpha(color, 38) : theme::surface,
                              .radius = theme::radius::chip,
                              .border = tinted ? QColor(Qt::transparent) : theme::line});
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(theme::space::s, theme::space::xs, theme::space::ms, theme::space::xs);
  row->setSpacing(theme::space::xs);
  auto* icon = new QLabel;
  icon->setPixmap(symbolIcon(symbol, 12, color));
  row->addWidget(icon);
  QLabel* label = ui::label(text, {theme::type::micro, QFont::Bold, color});
  label->setObjectName(name + QStringLiteral("Text"));
  row->addWidget(label);
  return w;
}

// A coupon's card; a double click opens its edit sheet.
class CouponCard : public QFrame {
 public:
  // The fill is chosen once, here: a coupon that expires while its card exists keeps the bright
  // fill until the card is built again.
  CouponCard(bool valid, std::function<void()> onDoubleClick) : onDoubleClick_(std::move(onDoubleClick)) {
    ui::styleCard(this, QStringLiteral("couponCard"),
                  {.fill = valid ? theme::surface : theme::palette::grey100,
                   .radius = theme::radius::medium,
                   .border = theme::line,
                   .bottomBorder = theme::palette::grey350});
  }

 protected:
  // A double click on the statistics button does not arrive here, because the button accepts its
  // own mouse events.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onDoubleClick_) onDoubleClick_();
  }

 private:
  std::function<void()> onDoubleClick_;
};

}  // namespace

// What became of the change; the next read shows the coupons as the backend has them.
static QCoro::Task<std::optional<QString>> closeCouponTask(std::shared_ptr<RestaurantCouponsProvider> provider, qint64 id) {
  // Not a coroutine itself: it hands on the task that failureOf() makes of the provider's call.
  return failureOf(provider->closeCoupon(id));
}
// Has the same signature as closeCouponTask(), so that confirm() can take either one as a plain
// function pointer.
static QCoro::Task<std::optional<QString>> deleteCouponTask(std::shared_ptr<RestaurantCouponsProvider> provider,
                                                            qint64 id) {
  return failureOf(provider->deleteCoupon(id));
}

// Without a provider the page makes its own. The preferences are kept by reference and must
// outlive the page. Nothing is read here; the first read waits for showEvent().
CouponsPage::CouponsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantCouponsProvider> provider,
                         QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : std::make_shared<RestaurantCouponsProvider>()) {
  setObjectName(QStringLiteral("coupons"));
  const ui::PageFrame frame = ui::framePage(this, {});
  QVBoxLayout* column = frame.column;
  bar_ = frame.topBar;
  bar_->setLeading(nullptr);  // the avatar or the back button, once shown
  QToolButton* add = ui::iconButton(QStringLiteral("plus-lg"), payments_ui::squareButton(), QStringLiteral("Crear cupón"));
  add->setObjectName(QStringLiteral("addCoupon"));
  connect(add, &QToolButton::clicked, this, [this] { openDetails(nullptr); });
  bar_->addAction(add);
  addIntroduction(column);

  list_ = new payments_ui::LazyList(QMargins(12, 4, 12, 12), 10);
  list_->setObjectName(QStringLiteral("couponList"));
  list_->column()->setObjectName(QStringLiteral("couponColumn"));
  read_ = new ReadView(QStringLiteral("Error al consultar las notificaciones"), list_);
  read_->setObjectName(QStringLiteral("couponsRead"));
  // The stretch gives the read area all the height that the introduction and the navigation bar
  // leave over.
  column->addWidget(read_, 1);

  column->addWidget(new NavigationBarPage(prefs_, this));
}

CouponsPage::~CouponsPage() = default;

// Defined here because the header only forward-declares LazyList: both the conversion to QWidget
// and the call in column() need the complete type.
QWidget* CouponsPage::list() const { return list_; }

// The introduction goes into the page's column above the ReadView, so it stays in place while the
// list scrolls or an error message stands in for it.
void CouponsPage::addIntroduction(QVBoxLayout* column) {
  column->addWidget(ui::label(QStringLiteral("CUPONERA"), {theme::type::small, QFont::Bold, theme::palette::black},
                              Qt::AlignCenter, true));
  column->addSpacing(theme::space::lx);
  auto* paragraphs = new QVBoxLayout;
  paragraphs->setContentsMargins(15, 0, 15, 0);
  // With no spacing between the paragraphs, the line break at the end of the first text makes the
  // blank line between them.
  paragraphs->setSpacing(0);
  const ui::TextStyle grey{theme::type::small, QFont::Normal, theme::textMuted};
  paragraphs->addWidget(ui::label(QStringLiteral("¿Quieres destacar y atraer más pedidos?\n"), grey, Qt::AlignJustify, true));
  paragraphs->addWidget(ui::label(QStringLiteral("Prueba creando cupones de descuento. Tú eliges el porcentaje de "
                                                 "decuento, el tiempo de vigencia y la cantidad de cupones que quieras "
                                                 "ofrecer.\n¡Es una excelente manera de impulsar tus ventas y captar "
                                                 "más clientes!"),
                                  grey, Qt::AlignJustify, true));
  column->addLayout(paragraphs);
  auto* rule = new QHBoxLayout;
  rule->setContentsMargins(theme::space::ms, theme::space::ms, theme::space::ms, theme::space::ms);
  rule->addWidget(ui::divider(theme::palette::black, 1));
  column->addLayout(rule);
}
LazyColumn* CouponsPage::column() const { return list_->column(); }

// Qt sends a show event each time the page appears again. The flag lets only the first one
// through, so that coming back neither connects to the navigator twice nor starts another read.
void CouponsPage::showEvent(QShowEvent*) {
  if (leadingSet_) return;
  leadingSet_ = true;
  updateLeading();
  // A page that replaces this one's opener removes it only after this page is shown.
  if (Navigator* nav = Navigator::of(this)) connect(nav, &Navigator::changed, this, &CouponsPage::updateLeading);
  // Stands outside the navigator check, so a page shown without a navigator still loads its
  // coupons.
  refresh();
}

void CouponsPage::updateLeading() {
  // Pushed over another page: a back button; opened as a tab: the restaurant's avatar.
  Navigator* nav = Navigator::of(this);
  Route* route = Route::of(this);
  // While the route is not the active one the bar stays as it is; a later change in the navigator
  // calls this method again.
  if (!nav || !route || !route->isActive()) return;
  // Index 0 is the bottom of the stack, with nothing to go back to. A route that is not in the
  // list gives -1 and counts the same way.
  const bool canPop = nav->routes().indexOf(route) > 0;
  // The navigator may report changes that do not concern this page, so the button is replaced only
  // when the answer flips. The leading() test lets the first call through: backShown_ starts as
  // false, which would otherwise look like an avatar already in place.
  if (canPop == backShown_ && bar_->leading()) return;
  backShown_ = canPop;
  if (canPop)
    bar_->setLeading(ui::backButton(payments_ui::squareButton()));
  else
    bar_->setLeading(new ProfileAvatar(prefs_, 20, ProfileAvatar::Placeholder::Never));
}

void CouponsPage::refresh() {
  // The answer can arrive after the page has been closed, so the callback checks this pointer
  // instead of using `this`.
  QPointer<CouponsPage> self(this);
  auto provider = provider_;
  // A failure answer shows its message in place of the list (offline, a refusal, a server
  // error): an empty area would read as a page that never loaded.
  read_->read<QList<RestaurantCouponsModel>>(provider->getCouponsbyRestaurantId(prefs_.getRestaurantId()),
                                             [self](const QList<RestaurantCouponsModel>& coupons) {
                                               if (self) self->showCoupons(coupons);
                                             });
}

bool CouponsPage::isValid(const RestaurantCouponsModel& c, const QDateTime& now) {
  const QDateTime expiry = payments_ui::parseDateTime(c.expireDate);
  // The comparison is strict, so a coupon is expired at the very instant of its expiry: with an
  // expiry of 18:00:00 it is valid at 17:59:59 and no longer at 18:00:00.
  return expiry.isValid() && expiry > now;
}

// The fallback gives both sheets a usable date; in the statistics it comes out as 0 days left.
QDateTime CouponsPage::expiryOf(const RestaurantCouponsModel& c) {
  const QDateTime expiry = payments_ui::parseDateTime(c.expireDate);
  return expiry.isValid() ? expiry : wall_clock::now();
}

void CouponsPage::showCoupons(const QList<RestaurantCouponsModel>& coupons) {
  // Stored before the empty case returns, so that coupons() can tell an empty answer from no
  // answer yet.
  coupons_ = coupons;
  if (coupons.isEmpty()) {
    list_->showEmpty(QStringLiteral("Aún no tienes cupones \n\n registrados."));
    return;
  }
  // Rows are built later, as they scroll into view. They read this shared, unchanging copy, so an
  // index keeps meaning the same coupon even after coupons_ has been replaced.
  auto kept = std::make_shared<const QList<RestaurantCouponsModel>>(coupons);
  list_->showRows(int(kept->size()),
                  [this, kept](int i) -> QWidget* { return i < kept->size() ? card(kept->at(i)) : nullptr; });
}

QWidget* CouponsPage::card(const RestaurantCouponsModel& c) {
  // Decided once per card and passed to both the fill and the state chip, so the two cannot
  // disagree even if the coupon expires while the card is being built.
  const bool valid = isValid(c);
  QPointer<CouponsPage> self(this);
  // The coupon is captured by value, so the address given to openDetails() is that of the
  // handler's own copy and not of the caller's reference, which may be long gone at the time of
  // the double click.
  auto* body = new CouponCard(valid, [self, c] {
    if (self) self->openDetails(&c);
  });
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(theme::space::ml, theme::space::ml, theme::space::ml, theme::space::ml);
  col->setSpacing(0);
  col->addLayout(cardTitle(c));
  col->addSpacing(theme::space::ms);
  // The first ten characters are the date part of a yyyy-MM-ddTHH:mm:ss text. The text is cut, not
  // parsed, so a date that cannot be read is still shown as it came, and a shorter one is shown
  // whole.
  QLabel* until = ui::label(QStringLiteral("Disponible al: ") + c.expireDate.left(10) + QStringLiteral(" o hasta utilizar ") +
                                QString::number(c.limitUsers) + QStringLiteral(" cupones."),
                            {theme::type::small, QFont::Normal, theme::palette::black}, Qt::AlignLeft, true);
  until->setObjectName(QStringLiteral("couponUntil"));
  until->setContentsMargins(theme::space::lx, 0, theme::space::lx, 0);
  col->addWidget(until);
  col->addSpacing(theme::space::lx);
  col->addLayout(cardChips(c, valid));

  auto* row = new SwipeRow(body);
  row->setObjectName(QStringLiteral("couponRow"));
  // The bands have to match the handler below: StartToEnd uncovers the closing band and asks to
  // close, EndToStart uncovers the deleting band and asks to delete.
  row->setBackground(SwipeRow::Direction::StartToEnd, closeBand());
  row->setBackground(SwipeRow::Direction::EndToStart, payments_ui::deleteBand(6, 18));
  // A swipe changes nothing by itself; it only opens the question. Whatever is not StartToEnd is
  // taken as a deletion, so a further direction would need its own branch here.
  connect(row, &SwipeRow::swiped, this, [self, c](SwipeRow::Direction d) {
    if (!self) return;
    if (d == SwipeRow::Direction::StartToEnd)
      self->askClose(c);
    else
      self->askDelete(c);
  });
  return row;
}

// The layout is returned without a parent; card() adds it to the card's own layout, which takes it
// over.
QLayout* CouponsPage::cardTitle(const RestaurantCouponsModel& c) {
  auto* first = new QHBoxLayout;
  first->setContentsMargins(theme::space::lx, 0, theme::space::lx, 0);
  first->setSpacing(0);
  auto* discountIcon = new QLabel;
  discountIcon->setPixmap(symbolIcon(QStringLiteral("percent"), 14, theme::palette::black));
  first->addWidget(discountIcon);
  first->addSpacing(5);
  // The title is split into three labels because only the first is bold. The last one takes the
  // stretch, so spare width gathers at the right and the pieces read as one sentence.
  first->addWidget(titlePart(QStringLiteral("Cupón: "), true));
  QLabel* code = titlePart(c.couponCode, false);
  code->setObjectName(QStringLiteral("couponCode"));
  first->addWidget(code);
  first->addWidget(titlePart(QStringLiteral(" (") + QString::number(c.discount) + QStringLiteral("% de Descuento)."), false), 1);
  return first;
}

QLayout* CouponsPage::cardChips(const RestaurantCouponsModel& c, bool valid) {
  auto* chips = new QHBoxLayout;
  chips->setSpacing(0);
  chips->addStretch();
  // Only 1 counts as public; any other value is shown as private.
  if (c.visible == 1)
    chips->addWidget(chip(QStringLiteral("eye"), QStringLiteral("PÚBLICO"), theme::accent, true, QStringLiteral("visibilityChip")));
  else
    chips->addWidget(chip(QStringLiteral("eye-slash"), QStringLiteral("PRIVADO"), theme::palette::blueGrey500, true,
                          QStringLiteral("visibilityChip")));
  chips->addSpacing(5);
  if (valid)
    chips->addWidget(chip(QStringLiteral("check-circle"), QStringLiteral("VIGENTE"), theme::success, true, QStringLiteral("stateChip")));
  else
    chips->addWidget(chip(QStringLiteral("exclamation-circle"), QStringLiteral("EXPIRADO"), theme::danger, true,
                          QStringLiteral("stateChip")));
  chips->addSpacing(theme::space::ms);
  auto* stats = new QPushButton(QIcon(symbolIcon(QStringLiteral("bar-chart-line"), 12, theme::palette::black)),
                                QStringLiteral("ESTADÍSTICAS"));
  stats->setObjectName(QStringLiteral("statisticsChip"));
  stats->setCursor(Qt::PointingHandCursor);
  ui::setLook(stats, ui::chip({.fill = theme::surface,
                               .textColor = theme::palette::black,
                               .border = theme::line,
                               .px = theme::type::micro,
                               .weight = 700,
                               .hover = theme::palette::orange50}));
  QPointer<CouponsPage> self(this);
  // The click comes long after this method has returned, so the handler keeps its own copy of the
  // coupon.
  connect(stats, &QPushButton::clicked, this, [self, c] {
    if (self) self->openStatistics(c);
  });
  chips->addWidget(stats);
  chips->addStretch();
  return chips;
}

SwipeRow::Background CouponsPage::closeBand() {
  SwipeRow::Background close;
  close.color = theme::disabled;
  close.icon = symbolIcon(QStringLiteral("hourglass-split"), 18, theme::palette::black);
  close.label = QStringLiteral("VENCER");
  close.textColor = theme::palette::black;
  close.labelPixelSize = theme::type::micro;
  close.radius = 6;
  close.iconAboveLabel = true;
  return close;
}

// The id of 0 makes the sheet create a coupon. The other starting values of a new one are an empty
// code, 10 % discount, an expiry of now, 10 uses and public.
RouteResult CouponsPage::openDetails(const RestaurantCouponsModel* c) {
  auto* sheet = c ? new CouponsDetailsPage(prefs_, c->id, c->couponCode, c->discount, expiryOf(*c), c->limitUsers, c->visible)
                  : new CouponsDetailsPage(prefs_, 0, QString(), 10, wall_clock::now(), 10, 1);
  RouteResult r = BarBottomSheet::show(this, sheet);
  // The result is ignored: the list is read again however the sheet was closed, also when nothing
  // was saved. The caller gets the same RouteResult.
  r.then(this, [this](const QVariant&) { refresh(); });
  return r;
}

RouteResult CouponsPage::openStatistics(const RestaurantCouponsModel& c) {
  // The order of arguments differs from the details sheet. The id and the limit are both qint64 in
  // the constructor, so swapping them would compile and ask for another coupon's uses.
  RouteResult r = BarBottomSheet::show(this, new CouponsStatisticsPage(c.couponCode, c.id, c.limitUsers, expiryOf(c)));
  r.then(this, [this](const QVariant&) { refresh(); });
  return r;
}

// The state is not looked at first: an expired coupon gets the same question as a valid one.
void CouponsPage::askClose(const RestaurantCouponsModel& c) {
  confirm(c.id, QStringLiteral("Deshabilitar cupón"),
          QStringLiteral("Se finalizará la vigencia de este cupón de forma inmediata.\n\n¿Estás seguro de que deseas continuar?"),
          QStringLiteral("Desactivar"), QStringLiteral("No se pudo desactivar el cupón."), &closeCouponTask);
}

void CouponsPage::askDelete(const RestaurantCouponsModel& c) {
  confirm(c.id, QStringLiteral("Eliminar cupón"),
          QStringLiteral("Esta acción no se puede deshacer.\n\n¿Estás seguro de que deseas continuar?"),
          QStringLiteral("Eliminar"), QStringLiteral("No se pudo eliminar el cupón."), &deleteCouponTask);
}

// The dialog is given a function that makes the task and not a running task, so no request starts
// before that function is called. The provider is captured as a shared pointer and keeps living
// even if the page goes away in between.
void CouponsPage::confirm(qint64 id, const QString& title, const QString& text, const QString& button,
                          const QString& failed,
                          QCoro::Task<std::optional<QString>> (*action)(std::shared_ptr<RestaurantCouponsProvider>, qint64)) {
  auto provider = provider_;
  QPointer<CouponsPage> self(this);
  payments_ui::showConfirmDialog(
      this, title, text, button, [provider, id, action] { return action(provider, id); }, failed,
      [self] {
        // The action reports at most a failure text and no new list, so the cards come up to date
        // only through this read.
        if (self) self->refresh();
      });
}
