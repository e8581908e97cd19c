/*
 * Shows the saved addresses as swipeable cards and keeps them in step with the backend. Paging
 * goes through addRecords, which marks the list busy and calls load with the current generation
 * and offset; onRefresh raises the generation, empties the list and loads from offset 0. A delete
 * or a new default does not edit the cards in place: it relies on onRefresh to rebuild them from a
 * fresh answer. The coroutines can outlive the page, so they hold it through a QPointer and test
 * that before using its members after a wait.
 */
#include "presentation/pages/couriers/address_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/address_provider.h"
#include "presentation/app_scope.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/couriers/add_address_widget.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/failed_change.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/swipe_row.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel* centred(const QString& value, const ui::TextStyle& style) { return ui::label(value, style, Qt::AlignCenter, true); }

}  // namespace

// The pointer is handed out by reference: assigning to it changes the provider for pages built
// later, while a page already open keeps its own shared copy. Resetting it to null makes the next
// call create a new one.
std::shared_ptr<AddressProvider>& oAddressProvider() {
  static std::shared_ptr<AddressProvider> provider;
  if (!provider) provider = std::make_shared<AddressProvider>();
  return provider;
}

AddressPage::AddressPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider, QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : oAddressProvider()) {
  setObjectName(QStringLiteral("address"));
  QVBoxLayout* column = ui::pageColumn(this);
  column->addWidget(pageBar(QString(), createAddAddress()));
  column->addWidget(createTitle());
  list_ = new PagedList;
  list_->setEmptyText(emptyAddressBookText(prefs_.getRestaurantId()));
  // The builder reads addresses_ by index, so that list must be filled before the count is raised.
  // An index past its end gives no row instead of reading out of range.
  list_->setRowBuilder([this](int i) -> QWidget* {
    return i < addresses_.size() ? createAddressItem(addresses_[i]) : nullptr;
  });
  column->addWidget(list_, 1);

  connect(list_, &PagedList::endReached, this, [this] {
    if (loading_) return;  // the page on its way comes first; the list grows in order
    // The offset counts addresses, not pages: 0, then 10, then 20. It moves before the request
    // because addRecords passes on whatever offset_ holds.
    offset_ += kPageSize;
    async::fireAndForget(addRecords(), QStringLiteral("getAddressbyUserId"));
  });
  connect(list_, &PagedList::refreshRequested, this,
          [this] { async::fireAndForget(onRefresh(), QStringLiteral("getAddressbyUserId")); });

  // Has to come last: addRecords uses list_ at once, and load later updates hint_, which
  // createTitle made.
  async::fireAndForget(addRecords(), QStringLiteral("getAddressbyUserId"));
}

QWidget* AddressPage::createAddAddress() {
  QToolButton* plus = ui::iconButton(QStringLiteral("plus-lg"), orangeSquare(), QStringLiteral("Agregar ubicación"));
  plus->setObjectName(QStringLiteral("addAddress"));
  connect(plus, &QToolButton::clicked, this, &AddressPage::openAddAddress);
  return plus;
}

QWidget* AddressPage::createTitle() {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, theme::space::xs, 0, theme::space::sm);
  column->setSpacing(theme::space::sm);
  column->addWidget(centred(QStringLiteral("UBICACIONES FRECUENTES"), ui::text::title()));
  QLabel* sub =
      centred(QStringLiteral("Aquí puedes guardar las ubicaciones de tus clientes más frecuentes."), ui::text::secondary());
  sub->setContentsMargins(theme::space::lx, 0, theme::space::lx, 0);
  column->addWidget(sub);
  hint_ = centred(QStringLiteral("Para eliminar una ubicación desliza a la izquierda el registro"),
                  ui::text::caption().bold().in(theme::surface));
  hint_->setObjectName(QStringLiteral("swipeHint"));
  ui::setLook(hint_, ui::looks::band(theme::surface, theme::danger, theme::space::sm));
  hint_->hide();
  column->addWidget(hint_);
  return block;
}

// The swipe hint makes sense only with something to swipe, so it follows the list each time the
// list is emptied or an answer is taken in.
void AddressPage::showHint() { hint_->setVisible(!addresses_.isEmpty()); }

QWidget* AddressPage::createAddressItem(const AddressModel& address) {
  QPointer<AddressPage> self(this);
  const bool isDefault = address.defaultAddress == 1;
  // The address is captured by value, here and in the swipe handler: the reference points into
  // addresses_, which a refresh clears while a request or dialog for this row may still be open.
  const auto setAsDefault = [self, address] {
    if (self) async::fireAndForget(self->makeDefault(address), QStringLiteral("setDefaultAddress"));
  };
  QWidget* chip = isDefault ? chipButton(QStringLiteral("Default"), theme::brand, theme::brand, theme::surface, setAsDefault,
                                         QStringLiteral("defaultChip"))
                            : chipButton(QStringLiteral("Establecer como default"), theme::surface, theme::textHint,
                                         theme::textStrong, setAsDefault, QStringLiteral("defaultChip"));
  // Shown at 80 % of a chip's size.
  QFont f = chip->font();
  // Takes effect because chipButton leaves the font out of the style sheet; a font set there would
  // win over setFont.
  f.setPixelSize(10);
  chip->setFont(f);
  auto* row = new SwipeRow(addressCard(address, chip));
  row->setObjectName(QStringLiteral("address-%1").arg(address.id));
  SwipeRow::Background band;
  band.color = theme::danger;
  band.icon = symbolIcon(QStringLiteral("trash-fill"), 22, theme::surface);
  band.label = QStringLiteral("ELIMINAR");
  band.iconAboveLabel = true;
  band.labelPixelSize = 12;
  row->setBackground(SwipeRow::Direction::EndToStart, band);
  // The swipe never takes the row away: it springs back and asks.
  connect(row, &SwipeRow::swiped, this, [self, address] {
    if (self) self->confirmDelete(address);
  });
  return row;
}

// Nothing is deleted here; the request starts only from the confirm button. Each button is the
// context of its own connection, so the handlers go away with the dialog and not with the page.
void AddressPage::confirmDelete(const AddressModel& address) {
  QPointer<AddressPage> self(this);
  QPushButton* cancel = dialogActionButton(QStringLiteral("Cancelar"), theme::line, theme::palette::black);
  cancel->setObjectName(QStringLiteral("cancelar"));
  QPushButton* confirm = dialogActionButton(QStringLiteral("Eliminar"), theme::danger, theme::surface);
  confirm->setObjectName(QStringLiteral("eliminar"));
  ui::setDialogKeys(confirm, cancel);
  connect(cancel, &QPushButton::clicked, cancel, [cancel] { Navigator::closeRouteOf(cancel); });
  connect(confirm, &QPushButton::clicked, confirm, [self, address, confirm] {
    // Disabled at the first click, so a double click cannot send the delete twice while the answer
    // is awaited.
    confirm->setEnabled(false);
    if (self) async::fireAndForget(self->deleteAddress(address, confirm), QStringLiteral("deleteAddress"));
  });
  muestraAlerta(this, QStringLiteral("Eliminar ubicación"),
                QStringLiteral("Esta acción no se puede deshacer.\n\n¿Estás seguro de que deseas eliminar esta ubicación?"),
                {cancel, confirm});
}

QCoro::Task<> AddressPage::deleteAddress(AddressModel address, QWidget* dialogButton) {
  // Page and dialog can each disappear during the request, so both are watched separately. The
  // address is a parameter by value and the provider a local shared copy, which keeps them valid
  // in the coroutine even after the page is destroyed.
  QPointer<AddressPage> self(this);
  QPointer<QWidget> dialog(dialogButton);
  if (address.defaultAddress == 1) async::fireAndForget(prefs_.setDefaultAddress(0), QStringLiteral("defaultAddress"));
  const std::shared_ptr<AddressProvider> provider = provider_;
  const std::optional<QString> failure = co_await failureOf(provider->deleteAddress(address.id));
  if (dialog) {
    // The list shows the backend's, whatever it answered.
    if (self) async::fireAndForget(self->onRefresh(), QStringLiteral("getAddressbyUserId"));
    Navigator::closeRouteOf(dialog);
  }
  // Told after the dialog's route has been closed, and only while the page still exists to show
  // it.
  if (failure && self) tellFailedChange(self, QStringLiteral("No se pudo eliminar la ubicación."), *failure);
}

// Asks the backend first and writes the preference only on success. The preferences are reached
// through a local reference because the member cannot be read once the page is gone; they must
// therefore outlive the page. The list is reloaded after a refusal too.
QCoro::Task<> AddressPage::makeDefault(AddressModel address) {
  QPointer<AddressPage> self(this);
  UserPreferencesRepositoryImpl& prefs = prefs_;  // written after the answer, page or not
  OpenRoute wait = ui::showWait(this, QStringLiteral("Un momento por favor..."));
  const std::shared_ptr<AddressProvider> provider = provider_;
  const std::optional<QString> failure =
      co_await failureOf(provider->setDefaultAddress(address.id, prefs.getUserId()));
  // Kept only when the backend took it: a refused default is no default.
  if (!failure) async::fireAndForget(prefs.setDefaultAddress(address.id), QStringLiteral("defaultAddress"));
  wait.close();  // never left open
  if (!self) co_return;
  if (failure) tellFailedChange(self, QStringLiteral("No se pudo establecer la ubicación como default."), *failure);
  co_await self->onRefresh();
}

void AddressPage::openAddAddress() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // The form starts without the results of an earlier search.
  if (AppScope* scope = AppScope::of(this)) scope->locationBloc().setResults({});
  nav->showBottomSheet(new AddAddressWidget(prefs_, provider_), true, 0.85, QStringLiteral("addAddress"));
}

// Not a coroutine itself: the flags are set at once and load's task is returned. Generation and
// offset are passed by value, so later changes to the members do not alter a request already sent.
QCoro::Task<> AddressPage::addRecords() {
  loading_ = true;
  list_->setLoading(true);
  return load(generation_, offset_);
}

// Raising the generation first makes answers still on their way stale. The pause also merges quick
// repeats: if two calls raise it to 4 and then 5 within 300 ms, the first wakes, finds 5 instead
// of 4 and stops, and only the second empties the list and asks again.
QCoro::Task<> AddressPage::onRefresh() {
  QPointer<AddressPage> self(this);
  const int generation = ++generation_;
  list_->setRefreshing(true);
  co_await async::delay(std::chrono::milliseconds(kReloadPauseMs));
  if (!self || generation != self->generation_) co_return;
  self->offset_ = 0;
  self->addresses_.clear();
  self->list_->clearRows();
  self->showHint();
  self->loading_ = true;
  self->list_->setLoading(true);
  self->list_->setRefreshing(false);  // finished for the pull once the request is on its way
  co_await self->load(generation, 0);
}

// Fetches one page for the given generation and appends it. An exception is logged and leaves the
// answer empty, which is then handled like a failure, so loading_ is still cleared and paging can
// go on.
QCoro::Task<> AddressPage::load(int generation, int offset) {
  QPointer<AddressPage> self(this);
  const std::shared_ptr<AddressProvider> provider = provider_;
  std::optional<ApiResult<QList<AddressModel>>> answer;
  try {
    answer.emplace(co_await provider->getAddressbyUserId(prefs_.getUserId(), offset));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  // Returns without clearing loading_, since that flag now belongs to the newer list.
  if (!self || generation != self->generation_) co_return;  // a refresh started a new list
  self->loading_ = false;
  if (answer && answer->isSuccess()) {
    self->addresses_.append(answer->value());
    self->list_->setCount(int(self->addresses_.size()));
  }
  // A read that failed, got no answer or cannot be read is no empty book: the book says why
  // it is empty, after a refresh, a delete or a new default as at the start. Rows already
  // there stay, and the next arrival at the end asks for that page again.
  const bool failed = !answer || answer->isFailure();
  // Undoes the step made at the list's end. If the page at 20 fails, offset_ returns to 10 and the
  // next arrival adds 10, asking for 20 again. The first page has no step to undo, and an offset_
  // that has moved on is left alone.
  if (failed && offset > 0 && self->offset_ == offset) self->offset_ = offset - kPageSize;
  // With no rows the text is chosen from this answer, so a successful but empty read also replaces
  // an earlier failure message.
  if (self->addresses_.isEmpty())
    self->list_->setEmptyText(addressListEmptyText(answer, self->prefs_.getRestaurantId()));
  self->list_->setLoading(false);
  self->showHint();
}
