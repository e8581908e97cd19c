/*
 * Shows the restaurant's categories as cards and turns taps, drags and swipes on them into server
 * changes, sheets or further pages. refresh() reads the list into menu_, and buildRow() makes the
 * card for one index of it. The card's handlers hold only that index and look the category up
 * again when they fire. New and edited categories share openSheet(), which keeps the values being
 * edited in members that the fields write and save() later reads. Changes run as coroutines
 * started through fireAndForget, so the click handlers do not wait for the answer.
 */
#include "presentation/pages/menus/menus_page.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"
#include "presentation/widgets/swipe_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace menus;

// Members are initialised in the order the class declares them, so repositories_ must stay
// declared before provider_. The provider is made from the member because the parameter has
// already been moved from.
MenusPage::MenusPage(UserPreferencesRepositoryImpl& prefs, MenuRepositories repositories, QWidget* parent)
    : MenuPageFrame(QStringLiteral("plus-lg"), QStringLiteral("menuNew"), new NavigationBarPage(prefs), 0.87, parent),
      prefs_(prefs),
      repositories_(std::move(repositories)),
      provider_(repositories_.menu()),
      area_(QStringLiteral("Error al consultar el menú"),
            QStringLiteral("Aún no tienes elementos del menú \n\n configurados."), [this](int i) { return buildRow(i); }) {
  setObjectName(QStringLiteral("menus"));

  addHeading(QStringLiteral("MENÚ DEL COMERCIO"),
             QStringLiteral("Configura aquí el menú de tu comercio, puedes crear categorías y los elementos que irán "
                            "dentro de ellas. Puedes activarlos y desactivarlos a tu conveniencia.\n\nPara mover el orden "
                            "del menú manten presionado el elemento y muevelo.\nPara eliminar una categoría, elementos y "
                            "extras desliza a la izquierda."));
  addListArea(area_, QStringLiteral("menuList"), 0.80, 12);
  // The list only reports the drag as two positions; reorder() turns the first one into a category
  // id and sends the change.
  connect(list(), &ReorderableList::reorderRequested, this, [this](int from, int to) {
    async::fireAndForget(reorder(from, to), QStringLiteral("setOrderRestaurantMenu"));
  });

  connect(actionButton(), &QToolButton::clicked, this, [this] { openNewSheet(); });
  // A list that did not come (a blip, the backend down) comes back by itself.
  readView()->readAgainAfterFailures([this] { refresh(); });
}

// The restaurant id is taken from the preferences at each read, so a changed id is picked up by
// the next refresh without building the page again.
void MenusPage::refresh() {
  auto task = provider_.getRestaurantMenu(prefs_.getRestaurantId());
  readView()->read<QList<RestaurantMenuModel>>(std::move(task),
                                               [this](const QList<RestaurantMenuModel>& menu) { area_.show(menu_, menu); });
}

// Builds the card for one position of menu_, or returns null when the position is outside the
// list. The handlers capture the index and not the reference c, because a later read can replace
// the contents of menu_. Each method they call therefore checks the range again before it uses the
// index.
QWidget* MenusPage::buildRow(int index) {
  if (index < 0 || index >= menu_.size()) return nullptr;
  const RestaurantMenuModel& c = menu_[index];
  // Only the value 1 counts as active; anything else gives the disabled title and colour.
  // switchActive() uses the same test, so row and request agree.
  const bool active = c.active == 1;
  auto* card = new MenuCard(active ? kOn : kOff);
  card->setObjectName(QStringLiteral("categoryCard"));

  auto* top = new QHBoxLayout;
  top->setSpacing(theme::space::s);
  // Names and descriptions are the restaurant's own: a word longer than the card breaks inside it.
  QLabel* title = active ? ui::label(QStringLiteral("Menú: ") + c.name, {theme::type::subtitle, QFont::Bold, kOn},
                                     Qt::AlignLeft | Qt::AlignVCenter, ui::Wrap::Anywhere, ui::Paint::Palette)
                         : ui::label(QStringLiteral("Deshabilitado - Menú: ") + c.name,
                                     {theme::type::subtitle, QFont::Bold, kOff, true}, Qt::AlignLeft | Qt::AlignVCenter,
                                     ui::Wrap::Anywhere, ui::Paint::Palette);
  title->setObjectName(QStringLiteral("categoryTitle"));
  top->addWidget(title, 1);
  ToggleSwitch* toggle = rowSwitch(active, QStringLiteral("categorySwitch"));
  connect(toggle, &ToggleSwitch::requested, this,
          [this, index] { async::fireAndForget(switchActive(index), QStringLiteral("setMenuActive")); });
  top->addWidget(toggle, 0, Qt::AlignTop);
  card->column()->addLayout(top);

  QLabel* description = ui::label(QStringLiteral("Descripción: ") + c.description,
                                  {theme::type::body, QFont::Normal, theme::textStrong}, Qt::AlignLeft | Qt::AlignVCenter,
                                  ui::Wrap::Anywhere, ui::Paint::Palette);
  description->setObjectName(QStringLiteral("categoryDescription"));
  card->column()->addWidget(description);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(theme::space::xs);
  QToolButton* edit = smallButton(QStringLiteral("pencil"), QStringLiteral("Editar Categoría"), QStringLiteral("editCategory"));
  QToolButton* items =
      smallButton(QStringLiteral("pencil"), QStringLiteral("Agregar/Quitar Productos"), QStringLiteral("categoryItems"));
  QToolButton* hours = smallButton(QStringLiteral("clock"), QStringLiteral("Conf. horario"), QStringLiteral("categorySchedules"));
  buttons->addStretch(1);
  buttons->addWidget(edit);
  buttons->addStretch(1);
  buttons->addWidget(items);
  buttons->addStretch(1);
  buttons->addWidget(hours);
  buttons->addStretch(1);
  card->column()->addLayout(buttons);
  connect(edit, &QToolButton::clicked, this, [this, index] { openEditSheet(index); });
  connect(items, &QToolButton::clicked, this, [this, index] { openItems(index); });
  connect(hours, &QToolButton::clicked, this, [this, index] { openSchedules(index); });
  connect(card, &MenuCard::doubleTapped, this, [this, index] { openEditSheet(index); });

  // The swipe deletes nothing by itself; it leads to the question in askDelete().
  return deleteSwipe(card, [this, index] { askDelete(index); });
}

// Leaves the opening's id at 0, which save() takes as "create". The active flag also keeps its
// default of false, so a new category starts switched off unless the user turns it on in the
// sheet.
RouteResult MenusPage::openNewSheet() {
  SheetOpening o;
  o.instruction = QStringLiteral("Ingresa los datos para crear una nueva categoría.");
  RouteResult closed = openSheet(o);
  // The new category's sheet, however it closes, is followed by a new read.
  closed.then(this, [this](const QVariant&) { refresh(); });
  return closed;
}

// Copies the category's values into the opening, so the sheet does not depend on menu_ while reads
// replace it. An index outside the list gives an already completed result, which a caller can
// handle like that of a sheet that was closed.
RouteResult MenusPage::openEditSheet(int index) {
  if (index < 0 || index >= menu_.size()) return RouteResult::completed();
  const RestaurantMenuModel& c = menu_[index];
  SheetOpening o;
  o.instruction = QStringLiteral("Aquí puedes cambiar los datos de la categoría");
  o.id = c.id;
  o.name = c.name;
  o.description = c.description;
  o.hasItems = c.hasMenuItem == 1;
  o.active = c.active == 1;
  return openSheet(o);
}

// Serves both the new and the edit sheet; they differ only in the opening's values. The edited
// values live in this page's members, so they must be set before the fields are made, since the
// fields take their first text from them.
RouteResult MenusPage::openSheet(const SheetOpening& o) {
  // The sheet takes its values once, when it opens.
  sheetActive_ = o.active;
  sheetName_ = o.name;
  sheetDescription_ = o.description;

  auto* sheet = new EditSheet(o.instruction);
  sheet->setHeadingColor(theme::warning);
  // The switch only stores its value for save(); unlike the text fields it starts no new read.
  sheet->fields()->addWidget(activeSwitchRow(sheetActive_, [this](bool v) { sheetActive_ = v; }));
  // Each change is kept and the list behind the sheet is read again.
  SheetTextField* name =
      addSheetField(sheet, QStringLiteral("Menú: "), QStringLiteral("Ejemplo: desayunos, comida, etc."),
                    QStringLiteral("El nombre del menú es requerido"), QStringLiteral("sheetName"), sheetName_, this,
                    [this](const QString& t) {
                      sheetName_ = t;
                      refresh();
                    });
  SheetTextField* description =
      addSheetField(sheet, QStringLiteral("Descripción: "),
                    QStringLiteral("Ejemplo: Deliciosos antojitos mexicanos, nombre del comercio."),
                    QStringLiteral("La descripción es requerida"), QStringLiteral("sheetDescription"), sheetDescription_,
                    this, [this](const QString& t) {
                      sheetDescription_ = t;
                      refresh();
                    });

  // Copied out because o refers to a local of the caller, which is gone by the time the user
  // presses save.
  const qint64 id = o.id;
  const bool hasItems = o.hasItems;
  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, id, hasItems] {
    async::fireAndForget(save(guard, id, hasItems), QStringLiteral("saveMenuHeader"));
  });
  // save() returns at once when these field pointers are null, so they are set before the sheet is
  // shown.
  sheet_ = sheet;
  nameField_ = name;
  descriptionField_ = description;
  return EditSheet::show(this, sheet);
}

// Checks the fields, then creates or updates the category from the values kept in the members. A
// sheet or field that has been destroyed ends it without a request.
QCoro::Task<> MenusPage::save(QPointer<EditSheet> sheet, qint64 id, bool hasItems) {
  if (!sheet || !nameField_ || !descriptionField_) co_return;
  // Both fields are validated before either result is looked at. Joining the calls with && would
  // skip the description whenever the name is wrong.
  const bool nameOk = nameField_->validate();
  const bool descriptionOk = descriptionField_->validate();
  if (!nameOk || !descriptionOk) co_return;
  // Lives in the coroutine's frame until the function ends, so it spans the whole wait for the
  // answer. It comes after the validation, so a refused form never reaches it.
  const SheetSaving saving(sheet.data());
  const int active = sheetActive_ ? 1 : 0;
  const QString name = sheetName_;
  const QString description = sheetDescription_;
  // Id 0 creates a category for the current restaurant; any other id, say 7, updates that
  // category. The update also sends back the hasItems flag the sheet was opened with, as 1 or 0.
  auto task =
      id == 0 ? saveAndClose(this, provider_.createMenuHeader(active, description, name, prefs_.getRestaurantId()), sheet.data())
              : saveAndClose(this, provider_.updateMenuHeader(active, description, hasItems ? 1 : 0, id, name), sheet.data());
  co_await task;
}

QCoro::Task<> MenusPage::switchActive(int index) {
  if (index < 0 || index >= menu_.size()) co_return;
  // A copy, not a reference: the id is used again after the co_await, when menu_ may already hold
  // a newer list.
  const RestaurantMenuModel category = menu_[index];
  // The opposite of what the row shows, whatever the switch reports.
  auto task = changeWaiting(this, provider_.setMenuActive(category.id, category.active == 1 ? 0 : 1));
  co_await task;
  debugPrint(QString::number(category.id));
}

// Sends the moved category's id with its new position. Only oldIndex is used to look into menu_,
// so only that one is checked here.
QCoro::Task<> MenusPage::reorder(int oldIndex, int newIndex) {
  if (oldIndex < 0 || oldIndex >= menu_.size()) co_return;
  const qint64 id = menu_[oldIndex].id;
  auto task = changeAndRefresh(this, provider_.setOrderRestaurantMenu(prefs_.getRestaurantId(), id, newIndex));
  co_await task;
}

// The dialog's callback keeps the id instead of the index, because the list can be read again
// while the question is open. If position 2 held id 7 when asked, 7 is what gets deleted, whatever
// stands at position 2 by then. The guarded pointer covers a page that is destroyed before the
// answer.
void MenusPage::askDelete(int index) {
  if (index < 0 || index >= menu_.size()) return;
  const qint64 id = menu_[index].id;
  QPointer<MenusPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar categoría"),
                   QStringLiteral("Se eliminará esta categoría y todo su contenido. Ten en cuenta que puede contener "
                                  "productos y extras.\n\n¿Estás seguro de que deseas continuar?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteCategory(id, dialog), QStringLiteral("setMenuDeleted"));
                   });
}

QCoro::Task<> MenusPage::deleteCategory(qint64 id, QPointer<QWidget> dialog) {
  auto task = deleteConfirmed(this, provider_.deleteMenuHeader(id), dialog);
  co_await task;
}

// Hands its own repositories on, so the items page works with the same set as this one, which
// matters when a caller passed something other than the default. Without a Navigator above this
// page nothing happens.
void MenusPage::openItems(int index) {
  if (index < 0 || index >= menu_.size()) return;
  const RestaurantMenuModel& c = menu_[index];
  if (Navigator* nav = Navigator::of(this))
    nav->push(new MenusItemPage(prefs_, prefs_.getRestaurantId(), c.id, c.name, repositories_), QStringLiteral("menusitems"));
}

// The schedules page gets only the category's id and reads the restaurant id from the preferences
// itself.
void MenusPage::openSchedules(int index) {
  if (index < 0 || index >= menu_.size()) return;
  if (Navigator* nav = Navigator::of(this))
    nav->push(new MenusSchedulesPage(prefs_, menu_[index].id, repositories_), QStringLiteral("menusschedules"));
}
