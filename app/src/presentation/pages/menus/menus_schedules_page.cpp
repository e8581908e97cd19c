/*
 * Shows the special schedules of one menu category and lets the user add, edit, switch and delete
 * them. The sheet's state lives in members: the chosen day, the two hours, the active flag and the
 * two bounds that limit the hours on offer. Every way into the sheet sets the day, hours and flag
 * first and then calls openSheet(), which draws them through redrawSheet(). A choice in a box
 * changes the members and redraws all three boxes, so the widgets follow the members. save() sends
 * the members, not what the boxes show.
 */
#include "presentation/pages/menus/menus_schedules_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"
#include "presentation/widgets/swipe_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace menus;

namespace {

using Schedules = QList<RestaurantMenuSchedulesModel>;

// The list area shows nothing for a failure answer: the read's failure becomes "no list".
QCoro::Task<ApiResult<std::optional<Schedules>>> failureAsNothing(QCoro::Task<ApiResult<Schedules>> task) {
  // An exception from the read is not caught here and goes on to whoever awaits this task; only an
  // answer that reports failure is turned into "no list".
  const ApiResult<Schedules> result = co_await task;
  if (result.isFailure()) co_return ApiResult<std::optional<Schedules>>::success(std::nullopt);
  co_return ApiResult<std::optional<Schedules>>::success(result.value());
}

// Makes an empty box, used for the day as well as for the hours; redrawSheet() puts the entries
// in.
QComboBox* hourSelect(int width, const QString& name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setFixedWidth(width);
  box->setMinimumHeight(34);
  box->setCursor(Qt::PointingHandCursor);
  ui::setLook(box, ui::looks::scheduleBox());
  return box;
}

void fill(QComboBox* box, const QStringList& entries, const QString& value) {
  // Clearing and refilling moves the current index several times; the blocker keeps those steps
  // from being signalled as changes.
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(entries);
  box->setCurrentIndex(entries.indexOf(value));  // -1 shows nothing
}

}  // namespace

// Gives the hours a box may offer. Without a day the whole list is returned and the bounds are
// ignored. With a day it is the stretch between the bounds, both included: positions 2 and 5 give
// mid(2, 4), which is entries 2, 3, 4 and 5. Equal bounds give one entry, and a bound that is not
// in the list, or a closing before the opening, gives an empty list.
QStringList MenusSchedulesPage::getFiltredTime(const std::optional<QString>& day, const QString& openingBound,
                                               const QString& closingBound) {
  if (!day) return horarios();
  const int from = horarios().indexOf(openingBound);
  const int to = horarios().indexOf(closingBound);
  if (from < 0 || to < 0 || to < from) return {};
  return horarios().mid(from, to - from + 1);
}

// Compares positions in the list of hours, not the texts. The test is strict, so equal hours are
// refused, and a closing hour that is not in the list has position -1 and is refused too.
bool MenusSchedulesPage::opensBeforeCloses(const QString& opening, const QString& closing) {
  return horarios().indexOf(opening) < horarios().indexOf(closing);
}

MenusSchedulesPage::MenusSchedulesPage(UserPreferencesRepositoryImpl& prefs, qint64 categoryId,
                                       MenuRepositories repositories, QWidget* parent)
    : MenuPageFrame(QStringLiteral("plus-lg"), QStringLiteral("scheduleNew"), nullptr, 0, parent),
      prefs_(prefs),
      categoryId_(categoryId),
      schedulesProvider_(repositories.schedules()),
      timingProvider_(repositories.timing()),
      area_(QStringLiteral("Error al consultar las notificaciones"),
            QStringLiteral("Este menú no tiene configurados \n\n horarios especiales."), [this](int i) { return buildRow(i); },
            false) {
  setObjectName(QStringLiteral("menusschedules"));

  addHeading(QStringLiteral("HORARIOS DE MENÚ"),
             QStringLiteral("Configura horarios específicos para tus menús o promociones (ej. solo por las mañanas o "
                            "martes de promo).\n") +
                 QStringLiteral("Selecciona el horario especial para esta categoría:\n\nDía en blanco: Se mostrará toda "
                                "la semana en el horario configurado.\nDía seleccionado: Se mostrará solo ese día en ese "
                                "horario.\nHorario en blanco: Se mostrará en el horario de la sucursal ese día"),
             true);
  addListArea(area_, QStringLiteral("scheduleList"), 0.90, 30);

  connect(actionButton(), &QToolButton::clicked, this, [this] { openNew(); });
}

// Keeps two cases apart: a failure answer arrives as an empty optional and shows nothing, while an
// empty list is still a valid answer and goes through show().
void MenusSchedulesPage::refresh() {
  auto read = schedulesProvider_.getTimingByRestaurantMenuId(prefs_.getRestaurantId(), categoryId_);
  readView()->read<std::optional<Schedules>>(failureAsNothing(std::move(read)), [this](const std::optional<Schedules>& s) {
    if (s)
      area_.show(menuschedules_, *s);
    else
      area_.showNothing();
  });
}

// Builds the card for one position, or returns null outside the list. As the handlers capture the
// index, the methods behind them check it again against the list of that moment.
QWidget* MenusSchedulesPage::buildRow(int index) {
  if (index < 0 || index >= menuschedules_.size()) return nullptr;
  const RestaurantMenuSchedulesModel& s = menuschedules_[index];
  const bool active = s.active == 1;
  const QColor stripe = active ? kOn : kOff;
  auto* card = new MenuCard(stripe);
  card->setObjectName(QStringLiteral("scheduleCard"));

  auto* top = new QHBoxLayout;
  // An empty day stands for the whole week; takeForEdit() reads it the same way.
  QLabel* day = menuLabel(s.day.isEmpty() ? QStringLiteral("Toda la semana") : s.day,
                          {theme::type::subtitle, QFont::Bold, stripe});
  day->setObjectName(QStringLiteral("scheduleDay"));
  top->addWidget(day, 1);
  ToggleSwitch* toggle = rowSwitch(active, QStringLiteral("scheduleSwitch"));
  // Here the value reported by the switch is what gets sent, whereas the category page works out
  // the opposite of the stored state.
  connect(toggle, &ToggleSwitch::requested, this, [this, index](bool v) {
    async::fireAndForget(switchActive(index, v), QStringLiteral("setTimingDayOnOff"));
  });
  top->addWidget(toggle);
  card->column()->addLayout(top);

  auto* second = new QHBoxLayout;
  second->setSpacing(theme::space::sm);
  // Only an active schedule gets the edit button. The double tap below is connected for every
  // card, so an inactive one can be opened that way.
  if (active) {
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("scheduleEdit"));
    edit->setText(QStringLiteral("Editar Horario"));
    edit->setIcon(QIcon(symbolIcon(QStringLiteral("pencil-square"), 15, kOn)));
    edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    edit->setAutoRaise(true);
    edit->setCursor(Qt::PointingHandCursor);
    ui::setLook(edit, ui::textButton({.color = kOn,
                                      .padV = theme::space::xxs,
                                      .px = theme::type::body,
                                      .weight = 700,
                                      .transparent = false,
                                      .kind = "QToolButton"}));
    connect(edit, &QToolButton::clicked, this,
            [this, index] { async::fireAndForget(editWithLookup(index), QStringLiteral("getTimingByDayRestaurantId")); });
    second->addWidget(edit, 0, Qt::AlignTop);
  }
  QLabel* hours = menuLabel(QStringLiteral("Apertura: ") + s.avaibleAt + QStringLiteral(" - Cierre: ") + s.avaibleTo,
                            ui::text::caption());
  hours->setObjectName(QStringLiteral("scheduleHours"));
  hours->setWordWrap(true);
  // The hours move to the right edge only when the edit button takes up the left of the line.
  if (active) hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  second->addWidget(hours, 1);
  card->column()->addLayout(second);
  connect(card, &MenuCard::doubleTapped, this, [this, index] { editWithoutLookup(index); });

  return deleteSwipe(card, [this, index] { askDelete(index); });
}

QCoro::Task<> MenusSchedulesPage::switchActive(int index, bool value) {
  if (index < 0 || index >= menuschedules_.size()) co_return;
  const qint64 id = menuschedules_[index].id;
  // However it ends the wait dialog closes; the list shows the state.
  auto task = changeWaiting(this, schedulesProvider_.setTimingDayOnOff(id, value ? 1 : 0));
  co_await task;
}

// Loads the schedule into the members the sheet is drawn from, so it has to run before
// openSheet(). An empty day becomes "no day", which makes getFiltredTime() offer all hours. The
// bounds are left alone here.
void MenusSchedulesPage::takeForEdit(const RestaurantMenuSchedulesModel& s) {
  day_ = s.day.isEmpty() ? std::nullopt : std::optional<QString>(s.day);
  opening_ = s.avaibleAt;
  closing_ = s.avaibleTo;
  active_ = s.active == 1;
}

// Asks for the business hours of the schedule's day first, so that the sheet can limit its hour
// boxes to them, and opens the sheet afterwards.
QCoro::Task<> MenusSchedulesPage::editWithLookup(int index) {
  if (index < 0 || index >= menuschedules_.size()) co_return;
  // Copied because the list may be replaced during the lookup, after which the same index could
  // mean another schedule.
  const RestaurantMenuSchedulesModel s = menuschedules_[index];
  QPointer<MenusSchedulesPage> self(this);
  // A lookup without an answer stops here: no sheet.
  auto task = timingProvider_.getTimingByDayRestaurantId(s.day, prefs_.getRestaurantId());
  const ApiResult<RestaurantTimingModel> day = co_await task;
  // The page may have been closed during the wait; no member may be touched before this check.
  if (!self) co_return;
  if (day.isSuccess()) {
    openingBound_ = day.value().opening_time;
    closingBound_ = day.value().closing_time;
  }
  // The members are filled only after the wait and right before the sheet opens. Nothing suspends
  // between the two calls, so no other handler can change the values in between.
  takeForEdit(s);
  openSheet(QStringLiteral("Edita aquí un horario previamente creado."), s.id, s.restaurantMenuId);
}

// Opens the sheet without asking for the day's hours. The list is read again as soon as
// openSheet() returns, not when the sheet closes as in openNew().
RouteResult MenusSchedulesPage::editWithoutLookup(int index) {
  if (index < 0 || index >= menuschedules_.size()) return RouteResult::completed();
  const RestaurantMenuSchedulesModel s = menuschedules_[index];
  takeForEdit(s);
  RouteResult closed = openSheet(QStringLiteral("Edita aquí un horario previamente creado."), s.id, s.restaurantMenuId);
  refresh();
  return closed;
}

// With no day set, both boxes offer the full list of hours and the bounds play no part until
// chooseDay() sets them. Opening and closing start out equal, so save() refuses the sheet until
// the user picks hours or a day that supplies them. The list is read again however the sheet
// closes.
RouteResult MenusSchedulesPage::openNew() {
  day_.reset();
  opening_ = closing_ = openingBound_ = closingBound_ = QStringLiteral("00:00:00");
  active_ = false;
  RouteResult closed = openSheet(QStringLiteral("Ingresa los datos para crear un horario especial."), 0, categoryId_);
  closed.then(this, [this](const QVariant&) { refresh(); });
  return closed;
}

// Id 0 means a new schedule. The id is kept in a member for chooseDay(), which treats new and
// existing schedules differently, while the save handler captures its own copy together with the
// category.
RouteResult MenusSchedulesPage::openSheet(const QString& instruction, qint64 scheduleId, qint64 categoryId) {
  sheetScheduleId_ = scheduleId;
  auto* sheet = new EditSheet(instruction);

  auto* first = new QHBoxLayout;
  daySelect_ = hourSelect(115, QStringLiteral("scheduleDaySelect"));
  first->addWidget(labelledRow(QStringLiteral("Día: "), daySelect_));
  first->addStretch(1);
  auto* toggle = new BottomSheetSwitch(active_, [this](bool v) { active_ = v; });
  toggle->setObjectName(QStringLiteral("sheetActive"));
  first->addWidget(labelledRow(QStringLiteral("¿Está activo?: "), toggle, true));
  sheet->fields()->addLayout(first);

  auto* second = new QHBoxLayout;
  openingSelect_ = hourSelect(105, QStringLiteral("scheduleOpening"));
  closingSelect_ = hourSelect(105, QStringLiteral("scheduleClosing"));
  second->addWidget(labelledRow(QStringLiteral("Abre: "), openingSelect_));
  second->addStretch(1);
  second->addWidget(labelledRow(QStringLiteral("Cierre: "), closingSelect_, true));
  sheet->fields()->addLayout(second);

  // Qt emits activated only for a choice made by the user, so the index changes made by
  // redrawSheet() do not come back here as new choices.
  connect(daySelect_, &QComboBox::activated, this, [this](int i) {
    if (!daySelect_ || i < 0) return;
    async::fireAndForget(chooseDay(daySelect_->itemText(i)), QStringLiteral("chooseDay"));
  });
  connect(openingSelect_, &QComboBox::activated, this, [this](int i) {
    if (openingSelect_ && i >= 0) chooseOpening(openingSelect_->itemText(i));
  });
  connect(closingSelect_, &QComboBox::activated, this, [this](int i) {
    if (closingSelect_ && i >= 0) chooseClosing(closingSelect_->itemText(i));
  });

  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, scheduleId, categoryId] {
    async::fireAndForget(save(guard, scheduleId, categoryId), QStringLiteral("setTimingDay"));
  });
  // redrawSheet() does nothing while sheet_ is null, so the pointer is set first; otherwise the
  // boxes would appear empty.
  sheet_ = sheet;
  redrawSheet();
  return EditSheet::show(this, sheet);
}

// Brings the three boxes in line with the members and can be called at any time: if the sheet or
// one of its boxes is gone, it returns. The hours depend on the day and the bounds, so they are
// worked out again on each call.
void MenusSchedulesPage::redrawSheet() {
  if (!sheet_ || !daySelect_ || !openingSelect_ || !closingSelect_) return;
  // No entry for every day of the week: a whole-week schedule shows an empty choice.
  fill(daySelect_, dias(), day_.value_or(QString()));
  const QStringList hours = getFiltredTime(day_, openingBound_, closingBound_);
  fill(openingSelect_, hours, opening_);
  fill(closingSelect_, hours, closing_);
}

// Takes the day by value: the coroutine goes on after its caller has returned, and a reference to
// the caller's temporary text would no longer be valid. For a new schedule the day counts only
// once its business hours have been found.
QCoro::Task<> MenusSchedulesPage::chooseDay(QString day) {
  QPointer<MenusSchedulesPage> self(this);
  if (sheetScheduleId_ != 0) {
    // An existing schedule keeps the hours of the bounds it was opened with.
    day_ = day;
    redrawSheet();
    co_return;
  }
  // Remembers which sheet asked, because sheet_ may have changed by the time the answer comes.
  const QPointer<EditSheet> sheet = sheet_;
  // Holds one of three outcomes: empty after an exception, a failure answer, or the day's hours.
  // Only the failure answer leads to the alert, and only while the asking sheet is still open.
  std::optional<ApiResult<RestaurantTimingModel>> answer;
  try {
    auto task = timingProvider_.getTimingByDayRestaurantId(day, prefs_.getRestaurantId());
    answer.emplace(co_await task);
  } catch (const std::exception& e) {
    // No answer: the choice changes nothing.
    debugPrint(QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  if (answer && answer->isSuccess()) {
    // The day's hours become both the limits and the selection. A day open from 09:00:00 to
    // 18:00:00 offers that stretch with its first and last hour chosen, provided both are in the
    // list of hours.
    openingBound_ = opening_ = answer->value().opening_time;
    closingBound_ = closing_ = answer->value().closing_time;
    day_ = day;
  } else if (answer && Navigator::isRouteOpen(sheet)) {
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("Este dia NO puede ser configurado porque no esta configurado como dia laborable en tu "
                                 "comercio."));
  }
  // Needed after a failure as well: the box already shows the day the user picked, and refilling
  // it from day_ puts the previous choice back.
  redrawSheet();
}

// The order of the two hours is not checked while choosing, so the user can change them one after
// the other; save() checks the pair.
void MenusSchedulesPage::chooseOpening(const QString& hour) {
  opening_ = hour;
  redrawSheet();
}

void MenusSchedulesPage::chooseClosing(const QString& hour) {
  closing_ = hour;
  redrawSheet();
}

// Refuses hours in the wrong order, for example 10:00:00 to 10:00:00, before anything is sent, and
// leaves the sheet open for correction. Otherwise a single call serves both cases, with id 0 for a
// new schedule, and an unset day is passed on as it is for the whole week.
QCoro::Task<> MenusSchedulesPage::save(QPointer<EditSheet> sheet, qint64 scheduleId, qint64 categoryId) {
  if (!opensBeforeCloses(opening_, closing_)) {
    muestraAlerta(this, QStringLiteral("Importante"), QStringLiteral("El horario de cierre no puede ser menor que el de apertura"));
    co_return;
  }
  // Stays alive until the coroutine ends, thus through the whole request.
  const SheetSaving saving(sheet.data());
  auto task = saveAndClose(this,
                           schedulesProvider_.setTimingDay(scheduleId, day_, prefs_.getRestaurantId(), categoryId,
                                                           opening_, closing_, active_ ? 1 : 0),
                           sheet.data());
  co_await task;
}

// The callback holds the id and not the index, so a list read again while the dialog is open
// cannot turn the deletion to another schedule. The page pointer is checked because the page may
// be gone when the user confirms.
void MenusSchedulesPage::askDelete(int index) {
  if (index < 0 || index >= menuschedules_.size()) return;
  const qint64 id = menuschedules_[index].id;
  QPointer<MenusSchedulesPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar horario"),
                   QStringLiteral("Esta acción no se puede deshacer.\n\n¿Estás seguro de que deseas eliminar este horario "
                                  "especial?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteSchedule(id, dialog), QStringLiteral("deleteTiming"));
                   });
}

QCoro::Task<> MenusSchedulesPage::deleteSchedule(qint64 id, QPointer<QWidget> dialog) {
  auto task = deleteConfirmed(this, schedulesProvider_.deleteTiming(id), dialog);
  co_await task;
}
