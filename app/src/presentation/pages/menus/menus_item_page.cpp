/*
 * Lists the products of one menu category and lets the restaurant create, edit, reorder, switch
 * off and delete them, or open their photo and extras. refresh reads the category into menuItems_
 * through the list area, which calls buildRow for the rows. Row handlers carry an index into
 * menuItems_ and check it again when they run, because the list can be replaced in between.
 * Changes go through the provider in coroutines that end by reading the list again, whether the
 * change succeeded or not. The open edit sheet writes what is typed into the page's sheet fields,
 * and save takes its values from there.
 */
#include "presentation/pages/menus/menus_item_page.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/pages/menus/menu_item_pick_image_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/utils/utils.h"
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

// The provider's repository comes from the member repositories_, since the parameter of nearly the
// same name has already been moved from. The same set is later handed to the photo and extras
// pages. No read starts here; the frame calls refresh on the first showing.
MenusItemPage::MenusItemPage(UserPreferencesRepositoryImpl& prefs, qint64 restaurantId, qint64 categoryId,
                             QString categoryName, MenuRepositories repositories, QWidget* parent)
    : MenuPageFrame(QStringLiteral("plus-lg"), QStringLiteral("itemNew"), new NavigationBarPage(prefs), 0.87, parent),
      prefs_(prefs),
      restaurantId_(restaurantId),
      categoryId_(categoryId),
      categoryName_(std::move(categoryName)),
      repositories_(std::move(repositories)),
      provider_(repositories_.items()),
      area_(QStringLiteral("Error al consultar los productos"),
            QStringLiteral("Aún no tienes elementos del menú \n\n configurados."), [this](int i) { return buildRow(i); }) {
  setObjectName(QStringLiteral("menusitems"));

  addHeading(categoryName_, QStringLiteral("Configura aquí los elementos de tu menú. Para mover el orden del menú "
                                           "manten presionado el elemento y muevelo."));
  addListArea(area_, QStringLiteral("itemList"), 0.75, 12);
  // The slot cannot wait for a coroutine, so the task is let go with a name; the same is done for
  // the switch, save and delete below.
  connect(list(), &ReorderableList::reorderRequested, this, [this](int from, int to) {
    async::fireAndForget(reorder(from, to), QStringLiteral("setOrderRestaurantMenuItem"));
  });

  connect(actionButton(), &QToolButton::clicked, this, [this] { openNewSheet(); });
  // A list that did not come (a blip, the backend down) comes back by itself.
  readView()->readAgainAfterFailures([this] { refresh(); });
}

// Runs on the first showing, after each change, on edits in an open sheet and when the photo page
// closes. Frequent calls stay cheap for the list, because an answer equal to menuItems_ leaves the
// built rows alone.
void MenusItemPage::refresh() {
  auto task = provider_.getRestaurantMenu(categoryId_, restaurantId_);
  readView()->read<QList<RestaurantMenuItemModel>>(
      std::move(task), [this](const QList<RestaurantMenuItemModel>& items) { area_.show(menuItems_, items); });
}

// Rows capture their index, not the item. That holds because a changed answer rebuilds the rows,
// so each index is bound anew. An index outside the list gives no row.
QWidget* MenusItemPage::buildRow(int index) {
  if (index < 0 || index >= menuItems_.size()) return nullptr;
  const RestaurantMenuItemModel& item = menuItems_[index];
  // Only the value 1 counts as active; any other number gets the grey edge, as it does in
  // buildTexts and buildSide.
  auto* card = new MenuCard(item.active == 1 ? kOn : kOff);
  card->setObjectName(QStringLiteral("itemCard"));

  auto* top = new QHBoxLayout;
  top->setSpacing(theme::space::s);
  top->addWidget(buildTexts(item), 1, Qt::AlignTop);
  top->addStretch(0);
  top->addLayout(buildSide(index));
  card->column()->addLayout(top);
  card->column()->addLayout(buildButtons(index));
  connect(card, &MenuCard::doubleTapped, this, [this, index] { openEditSheet(index); });

  // The swipe wraps the whole card and only asks; the deletion itself starts from the dialog.
  return deleteSwipe(card, [this, index] { askDelete(index); });
}

// Takes the item by reference only while building: the labels get their texts here and no handler
// keeps the reference.
QWidget* MenusItemPage::buildTexts(const RestaurantMenuItemModel& item) {
  const bool active = item.active == 1;
  auto* texts = new QWidget;
  texts->setMaximumWidth(220);
  auto* textColumn = new QVBoxLayout(texts);
  textColumn->setContentsMargins(0, 0, 0, 0);
  textColumn->setSpacing(3);
  auto* name = new ElidedLabel(active ? item.name : QStringLiteral("Deshabilitado - ") + item.name);
  name->setObjectName(QStringLiteral("itemName"));
  // With the width hint ignored, a long name cannot widen the column; it takes the width it is
  // given and is elided there.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  name->setElideAnywhere(true);
  menuLabel(name, {theme::type::subtitle, QFont::Bold, active ? theme::palette::black : kOff, !active});
  textColumn->addWidget(name);
  QLabel* description = menuLabel(item.description, ui::text::secondary());
  description->setObjectName(QStringLiteral("itemDescription"));
  description->setWordWrap(true);
  textColumn->addWidget(description);
  QLabel* price = menuLabel(QStringLiteral("MXN $") + formatNumbertoCurrency(item.price), ui::text::body());
  price->setObjectName(QStringLiteral("itemPrice"));
  textColumn->addWidget(price);
  return texts;
}

// The active switch over the photo, at the right.
QVBoxLayout* MenusItemPage::buildSide(int index) {
  const RestaurantMenuItemModel& item = menuItems_[index];
  auto* side = new QVBoxLayout;
  side->setSpacing(theme::space::sm);
  ToggleSwitch* toggle = rowSwitch(item.active == 1, QStringLiteral("itemSwitch"));
  // The tap leaves the switch as it is; it shows the new state once switchActive has read the list
  // again and the row is rebuilt.
  connect(toggle, &ToggleSwitch::requested, this,
          [this, index] { async::fireAndForget(switchActive(index), QStringLiteral("setMenuItemActive")); });
  side->addWidget(toggle, 0, Qt::AlignRight);
  auto* photo = new TappableImage;
  photo->setObjectName(QStringLiteral("itemPhoto"));
  // A fixed size keeps the row's height the same whether or not the picture has arrived.
  photo->setFixedSize(60, 60);
  photo->setCursor(Qt::PointingHandCursor);
  photo->setShape(NetworkImage::Shape::Rounded, 8);
  photo->setBackground(theme::palette::grey200);
  photo->setUrl(NetworkImage::backendImageUrl(item.image));
  connect(photo, &TappableImage::tapped, this, [this, index] { openPhoto(index); });
  side->addWidget(photo, 0, Qt::AlignRight);
  return side;
}

// Two buttons and an empty slot of the same width.
QHBoxLayout* MenusItemPage::buildButtons(int index) {
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(theme::space::xs);
  QToolButton* edit = smallButton(QStringLiteral("pencil"), QStringLiteral("Editar Producto"), QStringLiteral("editItem"));
  QToolButton* extras =
      smallButton(QStringLiteral("pencil"), QStringLiteral("Agregar/Quitar Extras"), QStringLiteral("itemExtras"));
  buttons->addWidget(edit, 1, Qt::AlignHCenter);
  buttons->addWidget(extras, 1, Qt::AlignHCenter);
  buttons->addStretch(1);
  connect(edit, &QToolButton::clicked, this, [this, index] { openEditSheet(index); });
  connect(extras, &QToolButton::clicked, this, [this, index] { openExtras(index); });
  return buttons;
}

// Fills in just the instruction and leaves the rest to SheetOpening's defaults. save tells a new
// product from an existing one by its id, where 0 means create.
RouteResult MenusItemPage::openNewSheet() {
  SheetOpening o;
  o.instruction = QStringLiteral("Captura aquí los datos de tu elemento a crear.");
  return openSheet(o);
}

// Copies the item's values into the opening, so a list read again while the sheet is open does not
// alter what is being edited. A stale index opens nothing and answers with a completed result, so
// callers can still wait on it.
RouteResult MenusItemPage::openEditSheet(int index) {
  if (index < 0 || index >= menuItems_.size()) return RouteResult::completed();
  const RestaurantMenuItemModel& item = menuItems_[index];
  SheetOpening o;
  o.instruction = QStringLiteral("Aquí puedes cambiar los datos básicos de tu elemento o editar los extras.");
  o.id = item.itemid;
  o.name = item.name;
  o.description = item.description;
  // Rounds because prices in binary fall just beside the cent: 19.99 * 100.0 is slightly under
  // 1999, and cutting it off would give 1998.
  o.priceCents = std::llround(item.price * 100.0);
  o.active = item.active == 1;
  return openSheet(o);
}

// Fills the page's sheet fields first, since the controls below take their starting values from
// them. From then on the controls write only to those fields, so anything added to the sheet needs
// a field here, a line in the reset on closing and a place in save.
RouteResult MenusItemPage::openSheet(const SheetOpening& o) {
  sheetOpen_ = true;
  sheetActive_ = o.active;
  sheetName_ = o.name;
  sheetDescription_ = o.description;
  sheetPriceCents_ = o.priceCents;

  auto* sheet = new EditSheet(o.instruction);
  sheet->setHeadingColor(theme::warning);
  sheet->fields()->addWidget(activeSwitchRow(sheetActive_, [this](bool v) { sheetActive_ = v; }));
  // Each change is kept and the list behind the sheet is read again.
  SheetTextField* name = addSheetField(sheet, QStringLiteral("Nombre: "), QStringLiteral("Ejemplo: Entradas"),
                                       QStringLiteral("El nombre es requerido"), QStringLiteral("sheetName"), sheetName_,
                                       this, [this](const QString& t) {
                                         sheetName_ = t;
                                         refresh();
                                       });
  SheetTextField* description =
      addSheetField(sheet, QStringLiteral("Descripción: "), QStringLiteral("Ejemplo: Deliciosos antojitos mexicanos"),
                    QStringLiteral("La descripción es requerida"), QStringLiteral("sheetDescription"), sheetDescription_,
                    this, [this](const QString& t) {
                      sheetDescription_ = t;
                      refresh();
                    });
  auto* money = new MoneyLineEdit;
  money->setObjectName(QStringLiteral("sheetPrice"));
  auto* price = new SheetTextField(QStringLiteral("Precio: "), QStringLiteral("0.00"), QString(), money, QStringLiteral("$ "));
  // Set before amountChanged is connected, so putting in the starting price is not taken for an
  // edit and reads nothing.
  money->setCents(sheetPriceCents_);
  sheet->fields()->addWidget(price);

  connect(money, &MoneyLineEdit::amountChanged, this, [this](qint64 cents) {
    sheetPriceCents_ = cents;
    refresh();
  });

  // Copied out of `o`, which is a reference to the caller's local and is gone by the time the save
  // button is pressed.
  const qint64 id = o.id;
  // The button's handler and the closing callback can run after the sheet has been destroyed; the
  // guard then reads as null.
  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this,
          [this, guard, id] { async::fireAndForget(save(guard, id), QStringLiteral("saveMenuItem")); });
  sheet_ = sheet;
  nameField_ = name;
  descriptionField_ = description;
  RouteResult closed = EditSheet::show(this, sheet);
  // Clears the typed values for the next opening. This runs when sheet_ is empty or still this
  // sheet; if a second sheet was opened before the first one's close was reported, sheet_ differs
  // from guard and the second one's values are kept.
  closed.then(this, [this, guard](const QVariant&) {
    // A later sheet may be open by now.
    if (sheet_ && sheet_ != guard) return;
    sheetOpen_ = false;
    sheetActive_ = false;
    sheetName_.clear();
    sheetDescription_.clear();
    sheetPriceCents_ = 0;
  });
  return closed;
}

// Leaves quietly if the sheet or its fields are gone, or if a field does not validate; in the
// latter case the sheet stays open. Otherwise saveAndClose sends the change, reads the list again
// and closes the sheet only on success.
QCoro::Task<> MenusItemPage::save(QPointer<EditSheet> sheet, qint64 id) {
  if (!sheet || !nameField_ || !descriptionField_) co_return;
  // Both fields are validated before either result is looked at; joined in one condition, a bad
  // name would skip the check of the description.
  const bool nameOk = nameField_->validate();
  const bool descriptionOk = descriptionField_->validate();
  if (!nameOk || !descriptionOk) co_return;
  // Lives until the coroutine ends, so it spans the whole request and not just the sending.
  const SheetSaving saving(sheet.data());
  // The values are copied here because closing the sheet clears the page's fields.
  const int active = sheetActive_ ? 1 : 0;
  const QString name = sheetName_;
  const QString description = sheetDescription_;
  // The sheet counts in whole cents while the provider takes pesos: 1999 becomes 19.99.
  const double price = double(sheetPriceCents_) / 100.0;
  // Creating needs the category to put the product in; updating names the product by its id and
  // passes no category.
  auto task = id == 0 ? saveAndClose(this, provider_.createMenuItem(active, description, name, categoryId_, price), sheet.data())
                      : saveAndClose(this, provider_.updateMenuItem(active, description, id, name, price), sheet.data());
  co_await task;
}

// Asks for the opposite of the listed state: 1 becomes 0 and any other value becomes 1. The wait
// dialog covers the page during the request, and a failure is told after it has closed.
QCoro::Task<> MenusItemPage::switchActive(int index) {
  if (index < 0 || index >= menuItems_.size()) co_return;
  const RestaurantMenuItemModel item = menuItems_[index];
  auto task = changeWaiting(this, provider_.setMenuItemActive(item.itemid, item.active == 1 ? 0 : 1));
  co_await task;
}

// The moved item is looked up by its old place, and its own menuid and itemid go out with newIndex
// exactly as the list reported it. Reading the list again afterwards shows the order the backend
// holds, also when the move was refused.
QCoro::Task<> MenusItemPage::reorder(int oldIndex, int newIndex) {
  if (oldIndex < 0 || oldIndex >= menuItems_.size()) co_return;
  const RestaurantMenuItemModel item = menuItems_[oldIndex];
  auto task = changeAndRefresh(this, provider_.setOrderRestaurantMenuItem(item.menuid, item.itemid, newIndex));
  co_await task;
}

void MenusItemPage::askDelete(int index) {
  if (index < 0 || index >= menuItems_.size()) return;
  // The id is taken now because the list may be read again while the dialog is open, and the same
  // index could then mean another product.
  const qint64 id = menuItems_[index].itemid;
  QPointer<MenusItemPage> self(this);
  const QString message = QStringLiteral("Se eliminará este producto de la categoría \"") + categoryName_ +
                          QStringLiteral("\". Ten en cuenta que puede contener elementos extras.\n\n¿Estás seguro de que "
                                         "deseas continuar?");
  showDeleteDialog(this, QStringLiteral("Eliminar producto"), message, [self, id](QPointer<QWidget> dialog) {
    // The page may be gone when the button is pressed; in that case no request is sent. The call
    // is made directly from the press, which deleteConfirmed needs to hold the button in time.
    if (self) async::fireAndForget(self->deleteItem(id, dialog), QStringLiteral("setMenuItemDeleted"));
  });
}

// The dialog closes when the request ends, even after a failure, and the alert then appears over
// the page.
QCoro::Task<> MenusItemPage::deleteItem(qint64 id, QPointer<QWidget> dialog) {
  auto task = deleteConfirmed(this, provider_.deleteMenuItem(id), dialog);
  co_await task;
}

// Without a valid index or a navigator no page opens, and the completed result returned keeps
// callers from waiting for a close that would never come.
RouteResult MenusItemPage::openPhoto(int index) {
  if (index < 0 || index >= menuItems_.size()) return RouteResult::completed();
  Navigator* nav = Navigator::of(this);
  if (!nav) return RouteResult::completed();
  RouteResult closed = nav->push(new MenuItemPickImagePage(prefs_, menuItems_[index], repositories_), QStringLiteral("menuItemPhoto"));
  // However it closes, the list is read again (and shows a new photo).
  closed.then(this, [this](const QVariant&) { refresh(); });
  return closed;
}

// Nothing opens when the index is stale or the page is not on a navigator. The close is not
// followed, so coming back from the extras does not read this list again.
void MenusItemPage::openExtras(int index) {
  if (index < 0 || index >= menuItems_.size()) return;
  if (Navigator* nav = Navigator::of(this))
    nav->push(new RestaurantMenuDetailsPage(prefs_, prefs_.getRestaurantId(), menuItems_[index], repositories_),
              QStringLiteral("menuItemExtras"));
}
