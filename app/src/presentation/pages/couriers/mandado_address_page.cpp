/*
 * Keeps a growing list of addresses in step with a paged backend read, where a new search or a
 * refresh can overtake a read still on its way. Typing, the clear button and a pull end in
 * firstPage(), which waits briefly, empties the list and loads from offset 0; reaching the end of
 * the list goes through addRecords() with a larger offset. Both paths meet in load(), which
 * appends the answer and updates the PagedList. The state they share is skip_, listText_, loading_
 * and generation_: a number taken before a wait and compared after it tells whether the result
 * still belongs to the list on screen.
 */
#include "presentation/pages/couriers/mandado_address_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/address_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel* centred(const QString& value, const ui::TextStyle& style) { return ui::label(value, style, Qt::AlignCenter, true); }

}  // namespace

// The provider is created on demand and handed out by reference, so whoever calls this can also
// replace or reset the stored pointer; after a reset the next call makes a new one.
std::shared_ptr<AddressProvider>& MandadoAddressPage::addressProvider() {
  static std::shared_ptr<AddressProvider> provider;
  if (!provider) provider = std::make_shared<AddressProvider>();
  return provider;
}

// createTitle() must run before the connections below because it creates search_ and clear_, and
// list_ must exist before createList() configures it.
MandadoAddressPage::MandadoAddressPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider,
                                       QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : addressProvider()) {
  setObjectName(QStringLiteral("mandado_address"));
  QVBoxLayout* column = ui::pageColumn(this);
  column->addWidget(pageBar());
  column->addWidget(createTitle());
  list_ = new PagedList;
  column->addWidget(list_, 1);
  createList();

  debounce_.setSingleShot(true);
  debounce_.setInterval(kSearchPauseMs);
  connect(&debounce_, &QTimer::timeout, this, [this] {
    clear_->setVisible(!search_->text().isEmpty());
    async::fireAndForget(onRefreshwithText(search_->text()), QStringLiteral("getAddressbyUserIdandText"));
  });
  // Restarting the single-shot timer on each change means that one search goes out after 500 ms
  // without typing. Letters typed at 0, 200 and 400 ms lead to a single search at about 900 ms.
  connect(search_, &QLineEdit::textChanged, this, [this] { debounce_.start(); });
  connect(clear_, &QToolButton::clicked, this, [this] {
    // clear() emits textChanged, which starts the debounce timer, so the timer has to be stopped
    // after it. In the other order a second, needless reload would follow half a second later.
    search_->clear();
    debounce_.stop();
    clear_->hide();
    async::fireAndForget(onRefresh(), QStringLiteral("getAddressbyUserId"));
  });
  connect(list_, &PagedList::endReached, this, [this] {
    if (loading_) return;  // the page on its way comes first; the list grows in order
    // addRecords() reads skip_, so the offset moves first: with the first page at 0 on screen, the
    // next request asks from 10. load() takes the step back if that request fails.
    skip_ += kPageSize;
    async::fireAndForget(addRecords(), QStringLiteral("getAddressbyUserId"));
  });
  connect(list_, &PagedList::refreshRequested, this,
          [this] { async::fireAndForget(onRefresh(), QStringLiteral("getAddressbyUserId")); });

  // The first page at once, without the pause.
  async::fireAndForget(addRecords(), QStringLiteral("getAddressbyUserId"));
}

QWidget* MandadoAddressPage::createTitle() {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(theme::space::lx, theme::space::xs, theme::space::lx, theme::space::s);
  column->setSpacing(theme::space::sm);
  column->addWidget(centred(QStringLiteral("UBICACIONES FRECUENTES"), ui::text::title()));
  column->addWidget(centred(QStringLiteral("Busca la dirección que requieres usar y da clic en la opción \"USAR\"."),
                            ui::text::secondary()));
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("addressSearch"));
  search_->setPlaceholderText(QStringLiteral("Ingresa un texto a buscar..."));
  search_->addAction(QIcon(symbolIcon(QStringLiteral("search"), 16, theme::textMuted)), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(44);
  // The radius is half the minimum height, 44 / 2 = 22, which gives the field round ends. The
  // height must therefore be set before this call reads it.
  ui::setLook(search_, ui::field({.fill = theme::fieldFill,
                                  .radius = search_->minimumHeight() / 2,
                                  .padRight = theme::space::m,
                                  .padLeft = theme::space::m,
                                  .px = theme::type::bodyLarge,
                                  .textColor = theme::text}));
  clear_ = symbolButton(QStringLiteral("x-lg"), 14, theme::palette::grey700, QStringLiteral("Borrar"));
  clear_->setObjectName(QStringLiteral("clearSearch"));
  clear_->hide();
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::xs);
  row->addWidget(search_, 1);
  row->addWidget(clear_);
  auto* holder = new QWidget;
  holder->setMaximumWidth(640);
  holder->setLayout(row);
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  // The stretch of 100 against 1 on each side gives the field nearly the whole width until it
  // reaches its maximum of 640; what is left beyond that goes to the two sides and keeps it in the
  // middle.
  centred->addWidget(holder, 100);
  centred->addStretch(1);
  column->addLayout(centred);
  return block;
}

void MandadoAddressPage::createList() {
  list_->setEmptyText(emptyAddressBookText(prefs_.getRestaurantId()));
  // The list calls this when a row comes into view, so it reads addresses_ as it is at that
  // moment. An index past the end gives no widget instead of reading outside the list.
  list_->setRowBuilder([this](int i) -> QWidget* {
    return i < addresses_.size() ? createAddressItem(addresses_[i]) : nullptr;
  });
}

// The chip's handler holds its own copy of the address, because addresses_ may be emptied or grown
// while the row exists. The copy travels as the route's result to whoever awaits this page;
// outside a route a click does nothing.
QWidget* MandadoAddressPage::createAddressItem(const AddressModel& address) {
  QPointer<MandadoAddressPage> self(this);
  QWidget* use = chipButton(
      QStringLiteral("USAR"), theme::brand, theme::brand, theme::surface,
      [self, address] {
        if (!self) return;
        if (Route* route = Route::of(self)) route->navigator()->removeRoute(route, QVariant::fromValue(address));
      },
      QStringLiteral("usar"));
  return addressCard(address, use);
}

// The count goes to zero first because setCount() keeps the rows already there: going straight
// from ten old rows to ten new ones would leave the old widgets in place.
void MandadoAddressPage::showRows() {
  list_->clearRows();
  list_->setCount(int(addresses_.size()));
  list_->setLoading(loading_);
}

QCoro::Task<> MandadoAddressPage::onRefresh() { return firstPage(QString()); }

QCoro::Task<> MandadoAddressPage::onRefreshwithText(QString text) { return firstPage(std::move(text)); }

// The text is taken by value so that it lives in the coroutine across the waits. The generation is
// raised before the 300 ms pause, so of two calls in quick succession the earlier one finds a
// newer number when it wakes and leaves without touching the list.
QCoro::Task<> MandadoAddressPage::firstPage(QString text) {
  QPointer<MandadoAddressPage> self(this);
  const int generation = ++generation_;
  co_await async::delay(std::chrono::milliseconds(kReloadPauseMs));
  if (!self || generation != self->generation_) co_return;
  self->skip_ = 0;
  self->listText_ = text;
  self->addresses_.clear();
  self->loading_ = true;
  self->showRows();
  co_await self->load(generation, text, 0);
}

// Not a coroutine itself: it marks the page as loading before it hands over load()'s task, and the
// endReached handler relies on that flag to ignore further arrivals.
QCoro::Task<> MandadoAddressPage::addRecords() {
  loading_ = true;
  list_->setLoading(true);
  return load(generation_, listText_, skip_);
}

QCoro::Task<> MandadoAddressPage::load(int generation, QString text, int skip) {
  QPointer<MandadoAddressPage> self(this);
  // This copy keeps the provider alive until the request ends, even when the page is closed and
  // drops its own pointer meanwhile.
  const std::shared_ptr<AddressProvider> provider = provider_;
  const qint64 userId = prefs_.getUserId();
  std::optional<ApiResult<QList<AddressModel>>> answer;
  try {
    if (text.isEmpty()) answer.emplace(co_await provider->getAddressbyUserId(userId, skip));
    else answer.emplace(co_await provider->getAddressbyUserIdandText(userId, text, skip));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  if (!self || generation != self->generation_) co_return;  // the list was started again meanwhile
  self->loading_ = false;
  if (answer && answer->isSuccess() && !answer->value().isEmpty()) {
    self->addresses_.append(answer->value());
    self->list_->setCount(int(self->addresses_.size()));
  }
  // A read that gave no list is no empty list: an empty one says why. Rows already there stay,
  // and the next arrival at the end asks for that page again.
  const bool failed = !answer || answer->isFailure();
  // The step back makes the next arrival at the end ask for the same page: if offset 20 fails,
  // skip_ returns to 10 and the next arrival adds 10 again. A first page has nothing to take back,
  // and the comparison leaves skip_ alone if it has moved on since.
  if (failed && skip > 0 && self->skip_ == skip) self->skip_ = skip - kPageSize;
  if (self->addresses_.isEmpty())
    self->list_->setEmptyText(addressListEmptyText(answer, self->prefs_.getRestaurantId()));
  self->list_->setLoading(false);
}
