/*
 * Shows a restaurant's weekly hours, a card for each day, and lets the user switch days, change
 * their hours or close the restaurant temporarily. `refresh` reads the days through `read_`, and
 * `showDays` turns them into cards. `switchDay` and `saveHours` send a change and then call
 * `refresh`, so the cards show what the backend holds and not what was pressed. A leading "_" in a
 * day's name marks it as off, and the restaurant counts as open while at least one named day lacks
 * it.
 */
#include "presentation/pages/profile/timing_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "presentation/app_scope.h"
#include "presentation/bloc/switch_button_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/switch_button_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace profile_ui;

namespace {

// A name's position here is its index in `dayOnline_`. The names are compared exactly, so the
// spelling without accents matters.
const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};

// "Lunes" and "_Lunes" both give 1. An unknown name gives -1, which has to be checked before it is
// used as an index.
int dayIndex(const QString& day) {
  const QString bare = day.startsWith(QLatin1Char('_')) ? day.mid(1) : day;
  for (int i = 0; i < 7; ++i)
    if (bare == QLatin1String(kDays[i])) return i;
  return -1;
}

// A white card with a coloured stripe on its left edge.
class StripeCard : public QWidget {
 public:
  explicit StripeCard(QWidget* parent = nullptr) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Maximum in height: a card does not grow past its size hint, so spare room in the list does
    // not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  }
  void setStripe(const QColor& c) {
    stripe_ = c;
    update();
  }
  QColor stripe() const { return stripe_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The extra pixel at the bottom makes room for the shadow, which is the same shape moved down
    // by 1.5: its lower edge ends 1 px inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5), 8, 8);
    // A soft shadow under the card.
    p.fillPath(path.translated(0, 1.5), theme::shade(28));
    p.fillPath(path, theme::surface);
    p.save();
    // The clip makes the stripe follow the card's rounded corners. The card begins at 1.5, so of
    // the 9.5 filled from the left edge 8 px are seen.
    p.setClipPath(path);
    p.fillRect(QRectF(0, 0, 9.5, height()), stripe_);
    p.restore();
  }

 private:
  QColor stripe_ = theme::textHint;
};

QLabel* greySmall(const QString& text) {
  QLabel* l = ui::label(text, {12, QFont::Normal, theme::textMuted}, Qt::AlignLeft | Qt::AlignVCenter, true);
  return l;
}

class HoursSheet : public EditSheet {
 public:
  using EditSheet::EditSheet;
  QSize sizeHint() const override { return {400, 270}; }
};

// A dropdown of the 24 hourly times showing `value`; a stored time that is not one of them
// is shown too, first, so that saving keeps it.
QComboBox* timeDropdown(const QString& value) {
  auto* box = new QComboBox;
  box->setFixedSize(105, 35);
  if (!horarios().contains(value)) box->addItem(value);
  box->addItems(horarios());
  // The value is in the box by now, as one of the hourly times or as the extra first entry, so
  // `findText` finds it.
  box->setCurrentIndex(box->findText(value));
  return box;
}

}  // namespace

// One weekday: its name and switch, "Editar Horario" while it is on, and its hours.
class TimingDayCard : public StripeCard {
 public:
  explicit TimingDayCard(QWidget* parent = nullptr) : StripeCard(parent) {
    setObjectName(QStringLiteral("dayCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, theme::space::ms, theme::space::ml, theme::space::m);
    column->setSpacing(theme::space::xs);
    auto* top = new QHBoxLayout;
    name_ = ui::label(QString(), {15, QFont::Bold, theme::accent}, Qt::AlignLeft | Qt::AlignVCenter, true);
    name_->setObjectName(QStringLiteral("dayName"));
    top->addWidget(name_, 1);
    toggle_ = new ToggleSwitch;
    toggle_->setObjectName(QStringLiteral("daySwitch"));
    // The page acts on `requested`, and `fill` sets the position, so the switch follows the days
    // read from the backend rather than the press.
    toggle_->setControlled(true);
    top->addWidget(toggle_);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(theme::space::sm);
    edit_ = new QPushButton(QStringLiteral("Editar Horario"));
    edit_->setObjectName(QStringLiteral("editarHorario"));
    edit_->setIcon(QIcon(symbolIcon(QStringLiteral("pencil-square"), 14, theme::palette::blue800)));
    edit_->setCursor(Qt::PointingHandCursor);
    edit_->setFlat(true);
    ui::setLook(edit_, ui::textButton({.color = theme::palette::blue800,
                                       .underlineOnHover = true,
                                       .padV = theme::space::xxs,
                                       .px = theme::type::body,
                                       .transparent = false,
                                       .alignLeft = true}));
    bottom->addWidget(edit_, 0, Qt::AlignVCenter);
    // Takes what is left of the row and wraps in a narrow window.
    hours_ = greySmall(QString());
    hours_->setObjectName(QStringLiteral("dayHours"));
    hours_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(hours_, 1);
    column->addLayout(bottom);
  }

  void fill(const RestaurantTimingModel& day, bool on) {
    // Kept as it came, with its "_" if it has one: the page sends this name on to the provider.
    // Only the label shows it without the mark.
    day_ = day;
    name_->setText(TimingPage::getDay(day.day));
    toggle_->setChecked(on);
    // The hours of a day that is off are still shown, but cannot be edited.
    edit_->setVisible(on);
    hours_->setText(QStringLiteral("Apertura: ") + day.opening_time + QStringLiteral(" - Cierre: ") + day.closing_time);
    // Given the raw name on purpose of the mark: "_Lunes" matches no weekday, so a day that is off
    // gets the grey stripe.
    setStripe(TimingPage::getColorfromDay(day.day));
  }

  // A reference to a field that the next `fill` overwrites; copy what is needed past the current
  // call.
  const RestaurantTimingModel& day() const { return day_; }
  ToggleSwitch* toggle() const { return toggle_; }
  QPushButton* edit() const { return edit_; }

 private:
  RestaurantTimingModel day_;
  QLabel* name_;
  ToggleSwitch* toggle_;
  QPushButton* edit_;
  QLabel* hours_;
};

TimingPage::Services TimingPage::Services::real() {
  return Services{std::make_shared<RestaurantTimingProvider>(), ShellServices::real()};
}

TimingPage::TimingPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent) : TimingPage(prefs, Services::real(), parent) {}

// `status_` starts from the stored status, so the first closing switch is built for it before the
// days have been read.
TimingPage::TimingPage(UserPreferencesRepositoryImpl& prefs, Services services, QWidget* parent)
    : QWidget(parent), prefs_(prefs), services_(std::move(services)), status_(prefs.getEstatusRestaurante()) {
  setObjectName(QStringLiteral("TimingPage"));

  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget;
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(theme::space::l, theme::space::s, theme::space::l, 0);
  column->setSpacing(theme::space::sm);
  column->addWidget(
      ui::label(QStringLiteral("HORARIOS"), {20, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  column->addWidget(ui::label(QStringLiteral("Configura aquí tus horarios de apertura y cierre. También puedes cerrar "
                                             "temporalmente, si así lo deseas."),
                              {14, QFont::Normal, theme::palette::grey700}, Qt::AlignCenter, true));
  column->addWidget(divider());

  list_ = cardList(QStringLiteral("dayList"), QStringLiteral("Aún no tienes horarios \n\n configurados."),
                   QMargins(0, 4, 0, 12), 8);
  cards_ = list_.cards;

  auto* closing = new StripeCard;
  closing->setObjectName(QStringLiteral("closingCard"));
  closing->setStripe(theme::palette::red500);
  auto* closingColumn = new QVBoxLayout(closing);
  closingColumn->setContentsMargins(22, theme::space::ms, theme::space::ml, theme::space::m);
  closingColumn->setSpacing(theme::space::xxs);
  auto* closingTop = new QBoxLayout(QBoxLayout::LeftToRight);
  closingTop_ = closingTop;
  closingTop->addWidget(ui::label(QStringLiteral("Cerrar Comercio Temporalmente"),
                                  {15, QFont::Bold, theme::palette::black}, Qt::AlignLeft | Qt::AlignVCenter, true),
                        1);
  closingSwitchHolder_ = new QVBoxLayout;
  closingSwitchHolder_->setContentsMargins(0, 0, 0, 0);
  closingTop->addLayout(closingSwitchHolder_);
  closingColumn->addLayout(closingTop);
  closingColumn->addWidget(greySmall(QStringLiteral("Úsalo solo en casos de emergencia o días festivos.")));
  closingColumn->addWidget(greySmall(QStringLiteral("Tu comercio dejará de recibir pedidos hasta que lo vuelvas a activar.")));
  closingCard_ = closing;
  // It is the first card in the layout; `showDays` inserts the day cards in front of it, so it
  // stays below them.
  cards_->insertWidget(0, closing);

  read_ = new ReadView(QStringLiteral("Error al consultar los horarios"), list_.views);
  // Days that did not come (a blip, the backend down) come back by themselves.
  read_->readAgainAfterFailures([this] { refresh(); });
  column->addWidget(read_, 1);
  // Comfortable to read in a wide window: the cards keep to a column in the middle.
  content_->setMaximumWidth(820);
  content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* top = new QVBoxLayout;
  // The stretch of 100 to 1 gives the content nearly the whole room until it reaches its maximum;
  // what is left over goes to the stretches around it.
  top->addWidget(content_, 100);
  top->addStretch(1);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  centred->addLayout(top, 100);
  centred->addStretch(1);
  bodyColumn->addLayout(centred, 1);

  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Square)),
                       .centreTitle = true,
                       .body = body,
                       .bottomBar = new NavigationBarPage(prefs_)});
  // Needs `closingSwitchHolder_` and `services_` to be set, and later calls go through
  // `setStatus`.
  replaceClosingSwitch();
  onSettledResize(this, [this] { refresh(); });
  // Last, because it uses `read_`, and the result fills `list_` and `cards_`.
  refresh();
}

TimingPage::~TimingPage() = default;

void TimingPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The content takes at most 80 % of the window's height.
  const QWidget* w = window();
  // A window 1000 px high allows 800; below 250 px the floor of 200 takes over.
  content_->setMaximumHeight(std::max(200, int((w ? w->height() : height()) * 0.8)));
  // In a narrow window the switch goes under the closing card's title, where it fits.
  const int cardWidth = std::min(width(), content_->maximumWidth()) - 60;
  // A page 1000 px wide gives min(1000, 820) - 60 = 760, so the switch stays beside the title; one
  // of 450 gives 390 and moves it under. The change comes at 460.
  closingUnder_ = cardWidth < 400;
  closingTop_->setDirection(closingUnder_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  closingSwitchHolder_->setAlignment(closingUnder_ ? Qt::AlignLeft : Qt::AlignRight);
  alignClosingSwitch();
}

void TimingPage::alignClosingSwitch() {
  // Beside the title the switch stands in the column of the day switches.
  if (closingSwitch_) closingSwitch_->setContentAlignment(closingUnder_ ? Qt::AlignLeft : Qt::AlignRight);
}

// A name that is no weekday is ignored, with or without the mark.
void TimingPage::setStatusDay(const QString& day, bool value) {
  const int i = dayIndex(day);
  if (i >= 0) dayOnline_[size_t(i)] = value;
}

// An unknown day counts as off.
bool TimingPage::getStatusDay(const QString& day) const {
  const int i = dayIndex(day);
  return i >= 0 && dayOnline_[size_t(i)];
}

// Removes each "_" in the name, wherever it stands, whereas `dayIndex` skips just a leading one.
QString TimingPage::getDay(const QString& day) { return QString(day).remove(QLatin1Char('_')); }

// Expects the name as the backend gives it: one with the "_" mark falls through to grey.
QColor TimingPage::getColorfromDay(const QString& day) {
  namespace palette = theme::palette;
  if (day == QLatin1String("Domingo") || day == QLatin1String("Sabado")) return palette::orange500;
  if (day == QLatin1String("Lunes") || day == QLatin1String("Viernes")) return palette::amber500;
  if (day == QLatin1String("Martes") || day == QLatin1String("Jueves")) return palette::orangeA200;
  if (day == QLatin1String("Miercoles")) return palette::yellow500;
  return palette::grey500;
}

// "_Lunes" with "Martes" gives true; "_Lunes" with "_Martes", or an empty list, gives false.
// Entries without a name do not count.
bool TimingPage::derivedOpen(const QList<RestaurantTimingModel>& days) {
  for (const RestaurantTimingModel& d : days)
    if (!d.day.isEmpty() && !d.day.startsWith(QLatin1Char('_'))) return true;
  return false;
}

// Compares positions in `horarios()`, not the texts, so it relies on that list running from early
// to late. Equal times are not "before" and pass.
bool TimingPage::closingBeforeOpening(const QString& opening, const QString& closing) {
  return horarios().indexOf(closing) < horarios().indexOf(opening);
}

// The one way in which the cards are updated: the first load, a settled resize, retries after a
// failure and the changes made here come through it.
void TimingPage::refresh() {
  auto provider = services_.timing;
  read_->read<QList<RestaurantTimingModel>>(provider->getTimingByRestaurantId(prefs_.getRestaurantId()),
                                            [this](const QList<RestaurantTimingModel>& days) { showDays(days); });
}

void TimingPage::showDays(const QList<RestaurantTimingModel>& days) {
  timings_ = days;
  QStringList shown;
  for (const RestaurantTimingModel& d : days)
    shown << QStringLiteral("%1 %2-%3").arg(d.day, d.opening_time, d.closing_time);
  debugPrint(QStringLiteral("Horarios: [") + shown.join(QStringLiteral(", ")) + QLatin1Char(']'));

  const bool open = derivedOpen(days);
  // The days decide: when they disagree with the stored status, the stored one is corrected, and
  // after the next frame the shared switch state and this page follow. An empty list counts as
  // closed.
  if (open != prefs_.getEstatusRestaurante()) {
    async::fireAndForget(prefs_.setEstatusRestaurante(open));
    Navigator::afterNextFrame(this, [this, open] {
      // Outside an AppScope there is no shared state to tell, and only the page itself is updated.
      if (AppScope* scope = AppScope::of(this)) scope->switchButtonBloc().add(std::make_shared<SwitchStatusEvent>(open));
      setStatus(open);
    });
  }

  // Entries without a name get no card; if none is left, the empty view is shown and the existing
  // day cards are not touched.
  QList<RestaurantTimingModel> named;
  for (const RestaurantTimingModel& d : days)
    if (!d.day.isEmpty()) named << d;
  if (named.isEmpty()) {
    list_.showEmpty();
    return;
  }

  // The cards are kept and filled again, so the list keeps its scroll position.
  while (dayCards_.size() > named.size()) delete dayCards_.takeLast();
  while (dayCards_.size() < named.size()) {
    auto* card = new TimingDayCard;
    // The index is the number of day cards so far: the first goes to 0, the second to 1, and the
    // closing card moves down after them.
    cards_->insertWidget(int(dayCards_.size()), card);
    // The handlers ask the card for its day at the press. A day captured here would go stale,
    // since the card is filled again at later reads.
    connect(card->toggle(), &ToggleSwitch::requested, this, [this, card](bool v) { onDaySwitched(card->day(), v); });
    connect(card->edit(), &QPushButton::clicked, this, [this, card] { editHours(card->day()); });
    dayCards_ << card;
  }
  for (int i = 0; i < named.size(); ++i) {
    const RestaurantTimingModel& d = named[i];
    // Has to come before `fill`, whose second argument reads this state back. "_Lunes" stores
    // false under Lunes, and the card is drawn as off.
    setStatusDay(getDay(d.day), !d.day.startsWith(QLatin1Char('_')));
    dayCards_[i]->fill(d, getStatusDay(d.day));
  }
  list_.showList();
}

void TimingPage::setStatus(bool value) {
  // An unchanged status returns early, so the switch is not rebuilt at each call.
  if (value == status_) return;
  status_ = value;
  replaceClosingSwitch();
}

void TimingPage::replaceClosingSwitch() {
  // Deleted later and not at once: the switch's own callback leads here through `setStatus`, and
  // it must still exist when that callback returns.
  if (closingSwitch_) closingSwitch_->deleteLater();
  QPointer<TimingPage> self(this);
  auto* sw = new SwitchButtonPage(
      prefs_,
      [self](bool s) {
        // The callback may arrive after the page has gone, so it goes through the QPointer and not
        // `this`.
        if (!self) return;
        self->setStatus(s);
        self->refresh();
      },
      services_.shell);
  sw->setObjectName(QStringLiteral("switch_status_") + (status_ ? QStringLiteral("true") : QStringLiteral("false")));
  closingSwitchHolder_->addWidget(sw, 0, Qt::AlignVCenter);
  closingSwitch_ = sw;
  // A new switch does not know the current layout; without this it would keep its default
  // alignment until the next resize.
  alignClosingSwitch();
}

void TimingPage::onDaySwitched(const RestaurantTimingModel& day, bool value) {
  // While the restaurant is closed no day is changed: the user is asked to open it first.
  if (prefs_.getEstatusRestaurante())
    async::fireAndForget(switchDay(day.day, value), QStringLiteral("setTimingDayOff"));
  else
    askToOpen();
}

// `day` is taken by value: the caller's text belongs to a card, which a read during the wait may
// fill anew or delete.
QCoro::Task<> TimingPage::switchDay(QString day, bool value) {
  QPointer<TimingPage> self(this);
  OpenRoute wait = ui::showWait(this);
  auto provider = services_.timing;
  // The list read again shows what the backend holds; a change that did not go through is told.
  auto failed = failureOf(provider->setTimingDayOff(day, prefs_.getRestaurantId(), value ? 1 : 0));
  const std::optional<QString> cause = co_await failed;
  // Closed before `self` is checked, so the wait does not stay up when the page has been
  // destroyed.
  wait.close();
  if (!self) co_return;
  self->refresh();
  if (cause) alertFailure(self, *cause);
}

void TimingPage::askToOpen() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  QWidget* panel = dialogPanel(QStringLiteral("Importante"),
                               QStringLiteral("Tu comercio está cerrado.\nPara modificar o habilitar tus horarios, "
                                              "primero debes abrirlo.\n\n¿Deseas activarlo?"));
  panel->setObjectName(QStringLiteral("closedDialog"));
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::m);
  QPointer<TimingPage> self(this);
  QPointer<QWidget> dialog(panel);
  auto* sw = new SwitchButtonPage(
      prefs_,
      [self, dialog](bool s) {
        // With the dialog as its context the timer is dropped if the dialog is destroyed within
        // the second; the check inside also covers the page.
        QTimer::singleShot(1000, dialog, [self, dialog, s] {
          if (!dialog || !self) return;
          // The page is brought up to date before its dialog closes.
          self->setStatus(s);
          self->refresh();
          Navigator::closeRouteOf(dialog);
        });
      },
      services_.shell);
  sw->setObjectName(QStringLiteral("switch_status_") + (status_ ? QStringLiteral("true") : QStringLiteral("false")));
  row->addWidget(sw);
  row->addStretch(1);
  QPushButton* no = dialogActionButton(QStringLiteral("No, gracias"), theme::line, theme::palette::black, 8);
  no->setObjectName(QStringLiteral("noGracias"));
  connect(no, &QPushButton::clicked, panel, [panel] { Navigator::closeRouteOf(panel); });
  ui::setDialogKeys(nullptr, no);
  row->addWidget(no);
  // Relies on `dialogPanel` giving its panel a QVBoxLayout; the cast is not checked, so another
  // kind of layout there would break this line.
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  nav->showDialog(panel, false, QStringLiteral("closedDialog"));
}

void TimingPage::editHours(const RestaurantTimingModel& day) {
  // The page holds the hours being edited. They are set here because `textActivated` fires only
  // for a choice by the user: untouched dropdowns leave them at the stored hours.
  openingEdit_ = day.opening_time;
  closingEdit_ = day.closing_time;
  auto* sheet = new HoursSheet(QStringLiteral("Selecciona el horario de apertura y cierre según requiera tu negocio."));
  sheet->setObjectName(QStringLiteral("hoursSheet"));
  QLabel* dayLabel = ui::label(QStringLiteral("- ") + day.day + QStringLiteral(" -"),
                               {15, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  dayLabel->setObjectName(QStringLiteral("sheetDay"));
  sheet->fields()->addWidget(dayLabel);
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::s);
  row->addStretch(1);
  row->addWidget(
      ui::label(QStringLiteral("Abre: "), {14, QFont::DemiBold, theme::palette::black}, Qt::AlignCenter, true));
  QComboBox* opening = timeDropdown(openingEdit_);
  opening->setObjectName(QStringLiteral("abre"));
  row->addWidget(opening);
  row->addSpacing(theme::space::l);
  row->addWidget(
      ui::label(QStringLiteral("Cierra: "), {14, QFont::DemiBold, theme::palette::black}, Qt::AlignCenter, true));
  QComboBox* closing = timeDropdown(closingEdit_);
  closing->setObjectName(QStringLiteral("cierra"));
  row->addWidget(closing);
  row->addStretch(1);
  sheet->fields()->addLayout(row);
  connect(opening, &QComboBox::textActivated, this, [this](const QString& t) { openingEdit_ = t; });
  connect(closing, &QComboBox::textActivated, this, [this](const QString& t) { closingEdit_ = t; });

  // Copied because `day` refers to the card's own field, which a refresh can overwrite while the
  // sheet is open.
  const QString name = day.day;
  QPointer<EditSheet> sheetRef(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, sheetRef, name] {
    if (!sheetRef) return;
    // The sheet stays open under the alert with the chosen hours, and nothing is sent.
    if (closingBeforeOpening(openingEdit_, closingEdit_)) {
      muestraAlerta(sheetRef, QStringLiteral("Importante"),
                    QStringLiteral("El horario de cierre no puede ser menor que el de apertura"));
      return;
    }
    async::fireAndForget(saveHours(sheetRef, name, openingEdit_, closingEdit_), QStringLiteral("setTimingDay"));
  });
  EditSheet::show(this, sheet);
}

// The texts are taken by value, so choosing another hour during the request does not alter what is
// being sent.
QCoro::Task<> TimingPage::saveHours(QPointer<EditSheet> sheet, QString day, QString opening, QString closing) {
  QPointer<TimingPage> self(this);
  // One request a save: a second press (a double click) finds the bar taken.
  const SheetSaving saving(sheet.data());
  OpenRoute wait = ui::showWait(sheet);
  auto provider = services_.timing;
  auto failed = failureOf(provider->setTimingDay(day, prefs_.getRestaurantId(), opening, closing));
  const std::optional<QString> cause = co_await failed;
  wait.close();
  // Saved, the sheet closes; otherwise it stays with the hours chosen, under the alert.
  if (!cause && sheet) Navigator::closeRouteOf(sheet);
  if (!self) co_return;
  // Read again after a failure too, so the cards show the hours that the backend really has.
  self->refresh();
  if (cause) alertFailure(self, *cause);
}
