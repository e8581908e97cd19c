/*
 * Lets the user search for a place, complete a delivery address and save it through an
 * AddressProvider. Typing restarts a timer; when it runs out, search() asks the LocationBloc,
 * whose change signal makes refreshResults() set the list's keys anew. Choosing a place runs
 * pick(), which fetches coordinates and address parts, fills the form and switches for good to a
 * view with the form alone. guardar() sends nothing before that switch; on success it removes the
 * sheet's route and opens "address" again. One form widget serves both views and moves between
 * parents, and the coroutines watch the sheet through a QPointer because it may close while they
 * wait.
 */
#include "presentation/pages/couriers/add_address_widget.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/geolocation_service.h"
#include "domain/providers/address_provider.h"
#include "presentation/app_scope.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/fields.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace {

QLabel* centred(const QString& value, const ui::TextStyle& style) { return ui::label(value, style, Qt::AlignCenter, true); }

const QString kNoPlaces = QStringLiteral("No encontramos resultados en tu busqueda.");
const QString kNoPlacePicked = QStringLiteral("Campo requerido: busca tu ubicación y elige un resultado");
const QString kNotSaved = QStringLiteral("No se pudo guardar la dirección.");

// The form's yellow buttons, all of one size.
QPushButton* formButton(const QString& label) {
  ui::ButtonStyle style = flatButton(theme::brand, theme::radius::medium, theme::type::bodyLarge, QFont::Bold);
  style.disabledFill = theme::palette::grey600;
  QPushButton* b = ui::button(label, style);
  b->setFixedSize(100, 40);
  return b;
}

// The present parts joined by single blanks.
QString joined(const QStringList& parts) {
  // Blank parts are dropped and the others trimmed, so {"Calle Mangos ", "", "Centro"} gives
  // "Calle Mangos Centro" with no double blank in the middle.
  QStringList present;
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) present << p.trimmed();
  return present.join(QLatin1Char(' '));
}

// The row that shows the form under the search. The form outlives it (its fields keep what
// was typed): the row gives it back to the sheet before it goes.
class FormRow : public QWidget {
 public:
  FormRow(QWidget* form, QWidget* home) : form_(form), home_(home) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, theme::space::s, 0, 0);
    // Adding the form to this layout makes the row its parent, so Qt would delete the form
    // together with the row if the destructor did not hand it back.
    column->addWidget(form);
    // An earlier row hid the form when it gave it back, so it has to be shown again here.
    form->show();
  }
  ~FormRow() override {
    // The form may already be deleted, or pick() may have moved it to the view where it stands
    // alone. The parent check keeps an old row from pulling it out of there.
    if (form_ && home_ && form_->parentWidget() == this) {
      form_->hide();
      form_->setParent(home_);
    }
  }

 private:
  QPointer<QWidget> form_;
  QPointer<QWidget> home_;
};

}  // namespace

// A null provider falls back to oAddressProvider(), so provider_ is set either way.
AddAddressWidget::AddAddressWidget(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider,
                                   QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : oAddressProvider()) {
  setObjectName(QStringLiteral("addAddressSheet"));
  // Each change of the text starts this timer again, so a search begins only once typing has
  // paused for kSearchPauseMs. The text is read when the timer fires, not when it was started.
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(kSearchPauseMs);
  connect(&searchTimer_, &QTimer::timeout, this,
          [this] { async::fireAndForget(search(search_->text()), QStringLiteral("findLocations")); });

  QWidget* panel = sheetPanel();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildFindContainer(), 1);

  if (LocationBloc* b = bloc()) connect(b, &ChangeNotifier::changed, this, &AddAddressWidget::refreshResults);
  // The first keys are set here and not on the first signal. If the bloc already holds results for
  // a query of three or more characters, they show at once. This must come after
  // buildFindContainer(), which creates the list and the form.
  refreshResults();
}

AddAddressWidget::~AddAddressWidget() {
  searchTimer_.stop();
  // Deleting the form clears the QPointer in its FormRow, whose destructor then has nothing to
  // hand back to a sheet that is itself being destroyed. It also frees a form that no row ever
  // took, which has no parent to delete it.
  delete form_;  // before the rows that may hold it go
}

// Looked up at each call; null when the sheet finds no AppScope. Then search() returns at once and
// refreshResults() works with an empty query and no results.
LocationBloc* AddAddressWidget::bloc() {
  AppScope* scope = AppScope::of(this);
  return scope ? &scope->locationBloc() : nullptr;
}

// Stacks two views under the title: index 0 is the search list, index 1 an empty scrolling holder
// into which pick() later moves the form. Their order matters, since pick() switches by index.
QWidget* AddAddressWidget::buildFindContainer() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QLabel* title = centred(QStringLiteral("Datos de tu ubicación de entrega"), ui::text::title().sized(17));
  title->setObjectName(QStringLiteral("sheetTitle"));
  title->setFixedHeight(56);
  column->addWidget(title);

  // The form has no parent yet. It waits for buildFindRow() to wrap it in a FormRow, or for pick()
  // to place it in formAloneHolder_.
  form_ = createForm();
  auto* stackHolder = new QWidget;
  views_ = new QStackedLayout(stackHolder);
  views_->addWidget(createFindLocation());
  auto* alone = new QWidget;
  auto* aloneCentred = new QHBoxLayout(alone);
  aloneCentred->setContentsMargins(theme::space::lx, theme::space::xs, theme::space::lx, theme::space::l);
  auto* aloneHolder = new QWidget;
  aloneHolder->setMaximumWidth(640);  // as wide as the search above it was
  formAloneHolder_ = new QVBoxLayout(aloneHolder);
  formAloneHolder_->setContentsMargins(0, 0, 0, 0);
  aloneCentred->addWidget(aloneHolder);
  views_->addWidget(ui::scrollArea(alone, Qt::transparent));
  column->addWidget(stackHolder, 1);
  return page;
}

QWidget* AddAddressWidget::createFindLocation() {
  // One scrolling list: the search field at its head, then the places found or the form. Only
  // the rows on screen are built, so that ten thousand places open as fast as ten.
  findList_ = new LazyColumn;
  findList_->setObjectName(QStringLiteral("findLocation"));
  findList_->setPadding(QMargins(20, 4, 20, 16));

  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("addressSearchField"));
  search_->setPlaceholderText(QStringLiteral("ejemplo: calle mangos 8 los laureles"));
  auto* head = new QWidget;
  auto* headColumn = new QVBoxLayout(head);
  headColumn->setContentsMargins(0, 0, 0, theme::space::s);
  searchField_ = new ui::FilledField(QStringLiteral("Ingresa aquí tu ubicación o pega un link de Google Maps"), search_,
                                     symbolIcon(QStringLiteral("house-door-fill"), 20, theme::brand),
                                     symbolIcon(QStringLiteral("search"), 18, theme::brand));
  headColumn->addWidget(searchField_);
  connect(search_, &QLineEdit::textChanged, this, [this] { searchTimer_.start(); });
  // Built once, it stays while the places scroll: it keeps the text and the focus.
  QWidget* headRow = ui::centredRow(head, 640);
  // The viewport owns the row from the start, so it goes with the list. It is hidden because a
  // child would otherwise appear together with its parent before the list has placed it.
  headRow->setParent(findList_->viewport());
  headRow->hide();
  LazyColumn::keepBuilt(headRow);

  // Row 0 is the search row in every set of keys refreshResults() makes, so the same widget is
  // returned for it each time.
  findList_->setRowBuilder([this, headRow](int i) -> QWidget* { return i == 0 ? headRow : buildFindRow(i); });
  // The search and the form keep their widgets from one answer to the next; the places are
  // built anew.
  findList_->setRowUpdater([this](int i, QWidget*) {
    // A place's key holds just its position: "place-0" can mean another place after the next
    // answer. Keeping its old widget would show, and pick, the previous place.
    const QString key = findList_->keyOf(i);
    return key == QLatin1String("search") || key == QLatin1String("form");
  });
  return findList_;
}

// Turns the key at this index into a widget; a key that matches none of the named rows is taken
// for a place.
QWidget* AddAddressWidget::buildFindRow(int index) {
  const QString key = findList_->keyOf(index);
  QWidget* row = nullptr;
  if (key == QLatin1String("form")) {
    // The row merely borrows the form and returns it to the sheet when it is destroyed, so the
    // typed text survives a change of keys.
    row = new FormRow(form_, this);
  } else if (key == QLatin1String("heading")) {
    QLabel* heading = centred(QStringLiteral("- Resultados de tu busqueda: -"), ui::text::strong());
    heading->setObjectName(QStringLiteral("resultsHeading"));
    heading->setContentsMargins(0, theme::space::s, 0, theme::space::xs);
    row = heading;
  } else if (key == QLatin1String("divider")) {
    row = ui::divider();
  } else if (key == QLatin1String("noPlaces") || key == QLatin1String("searchFailed")) {
    QLabel* notice = centred(key == QLatin1String("noPlaces") ? kNoPlaces : placeSearchFailedText(), ui::text::secondary());
    notice->setObjectName(QStringLiteral("noResults"));
    notice->setContentsMargins(0, theme::space::xs, 0, theme::space::xs);
    row = notice;
  } else {
    // The search, heading and divider rows come before the places, so "place-0" sits at row 3 and
    // kFirstPlaceRow has to equal that offset for it to map to places_[0]. An index outside
    // places_ yields no row.
    const int i = index - kFirstPlaceRow;
    if (i < 0 || i >= places_.size()) return nullptr;
    const LocationResultsModel& r = places_[i];
    const QPointer<AddAddressWidget> self(this);
    // The lambda holds its own copy of the result, because refreshResults() may replace places_
    // while the row still exists and a reference into the old list would dangle.
    row = placeRow(r, 30, 14, [self, r] {
      if (self) async::fireAndForget(self->pick(r), QStringLiteral("pick"));
    });
  }
  return ui::centredRow(row, 640);
}

QWidget* AddAddressWidget::createForm() {
  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("addressForm"));
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::ms);

  street_ = new QLineEdit;
  street_->setObjectName(QStringLiteral("street"));
  streetField_ = new ui::FilledField(QStringLiteral("Detalles de tu ubicación:"), street_);
  column->addWidget(streetField_);
  city_ = new QLineEdit;
  city_->setObjectName(QStringLiteral("city"));
  cityField_ = new ui::FilledField(QStringLiteral("Ciudad:"), city_);
  column->addWidget(cityField_);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("contactName"));
  nameField_ = new ui::FilledField(QStringLiteral("Nombre:"), name_);
  column->addWidget(nameField_);
  phone_ = new ui::PhoneLineEdit;
  phone_->setObjectName(QStringLiteral("contactPhone"));
  phoneField_ = new ui::FilledField(QStringLiteral("Teléfono de contacto:"), phone_);
  column->addWidget(phoneField_);
  // The phone is checked while it is typed; the other fields on "Guardar", and their message
  // goes once they are filled.
  connect(phone_, &QLineEdit::textChanged, this, [this](const QString& v) {
    contactPhone_ = v;
    // No error means an empty string, which clears the message; the same convention is used in
    // validate().
    phoneField_->setError(fieldFormRequiredValidation(v).value_or(QString()));
  });
  for (auto [field, edit] : {std::pair{streetField_, street_}, std::pair{cityField_, city_}, std::pair{nameField_, name_}}) {
    // Typing in these three fields can only clear a message, never raise one. The field is the
    // connection's context, so the handler ends with it. The explicit capture is there because a
    // structured binding cannot be captured by name before C++20.
    connect(edit, &QLineEdit::textChanged, field, [field = field](const QString& v) {
      if (!fieldFormRequiredValidation(v)) field->setError(QString());
    });
  }

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, theme::space::s, 0, 0);
  QPushButton* cancel = formButton(QStringLiteral("Cancelar"));
  cancel->setObjectName(QStringLiteral("cancelar"));
  QPushButton* save = formButton(QStringLiteral("Guardar"));
  save->setObjectName(QStringLiteral("guardar"));
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addStretch(1);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [this] { Navigator::closeRouteOf(this); });
  connect(save, &QPushButton::clicked, this, [this] { async::fireAndForget(guardar(), QStringLiteral("createAddress")); });
  ui::setDialogKeys(save, cancel);
  return form;
}

// Derives the rows from the bloc's current state and the sheet's own search flags. It stops once
// the form stands alone, since a new "form" row would take the form back out of its final place.
void AddAddressWidget::refreshResults() {
  if (formAlone_) return;
  LocationBloc* b = bloc();
  const QList<LocationResultsModel> results = b ? b->results() : QList<LocationResultsModel>{};
  const QString query = b ? b->actualQuery() : QString();
  places_ = query.size() >= 3 && !results.isEmpty() ? results : QList<LocationResultsModel>{};
  // With an empty bloc and no search yet, the keys are search, form. Two places found for "calle"
  // give search, heading, divider, place-0, place-1. An empty answer to "calle" gives search,
  // noPlaces, form.
  QStringList keys{QStringLiteral("search")};
  if (!places_.isEmpty()) {
    keys << QStringLiteral("heading") << QStringLiteral("divider");
    keys.reserve(keys.size() + places_.size());
    for (int i = 0; i < places_.size(); ++i) keys << QStringLiteral("place-%1").arg(i);
  }
  // A search of this sheet that found nothing, or failed, says so above the form.
  if (searched_ && query.size() >= 3 && results.isEmpty())
    keys << (searchFailed_ ? QStringLiteral("searchFailed") : QStringLiteral("noPlaces"));
  // The form stands under the search while it found nothing.
  if (results.isEmpty()) keys << QStringLiteral("form");
  findList_->setKeys(keys);
}

// Returns the long_name of the first component whose types include the wanted one. No such
// component gives nullopt, while one without a text name gives an empty string. A caller's
// value_or() fallback therefore applies only when the component is absent.
std::optional<QString> AddAddressWidget::findComponent(const jsonread::Json& components, const QString& type) {
  if (!components.is_array()) return std::nullopt;
  const std::string wanted = type.toStdString();
  for (const jsonread::Json& c : components) {
    if (!c.is_object()) continue;
    const auto types = c.find("types");
    if (types == c.end() || !types->is_array()) continue;
    for (const jsonread::Json& t : *types) {
      if (t.is_string() && t.get<std::string>() == wanted) {
        const auto name = c.find("long_name");
        if (name != c.end() && name->is_string()) return QString::fromStdString(name->get<std::string>());
        return QString();
      }
    }
  }
  return std::nullopt;
}

QCoro::Task<> AddAddressWidget::search(QString query) {
  LocationBloc* b = bloc();
  if (!b) co_return;
  // The sheet may be closed during the wait, so after it members are reached through this pointer,
  // once it has been checked.
  QPointer<AddAddressWidget> self(this);
  // Numbers the searches so that a late failure cannot speak for a newer one: if search 1 fails
  // after search 2 has begun, the counter is 2 and the failure is only logged.
  const int generation = ++searchGeneration_;
  // Both flags are set before the wait, because the bloc's signal can run refreshResults() before
  // this coroutine resumes, and that reads them.
  searched_ = true;
  searchFailed_ = false;
  try {
    co_await b->findLocations(query);  // its notification shows the answer
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    // A failed search notifies nobody.
    if (self && generation == self->searchGeneration_) {
      self->searchFailed_ = true;
      self->refreshResults();
    }
  }
}

// Makes two requests in turn, place id to coordinates and coordinates to address parts. Only when
// both come through does the form take over; no location or an exception leaves the current view
// as it is and shows an alert.
QCoro::Task<> AddAddressWidget::pick(LocationResultsModel result) {
  QPointer<AddAddressWidget> self(this);
  bool ok = false;
  try {
    const std::optional<PlaceLocation> location =
        co_await GeolocationService::getAddressDetails(result.placeId.value_or(QString()));
    if (!self) co_return;
    if (location) {
      // Stored before the second request. Should that one fail, formAlone_ is not set here, and
      // guardar() tests that flag before it looks at the coordinates.
      self->latitude_ = location->lat;
      self->longitude_ = location->lng;
      const jsonread::Json place = co_await GeolocationService::geocodeLatLng(location->lat, location->lng);
      if (!self) co_return;
      const jsonread::Json* components = jsonread::member(place, "address_components");
      // A named local, because list is a reference and needs something that lives as long as it
      // does. With no components every lookup comes back empty, and the user fills in the fields
      // by hand.
      const jsonread::Json none = jsonread::Json::array();
      const jsonread::Json& list = components ? *components : none;
      const QString area = findComponent(list, QStringLiteral("sublocality"))
                               .value_or(findComponent(list, QStringLiteral("neighborhood")).value_or(QString()));
      // Route "Calle Mangos", number "8" and neighborhood "Los Laureles" become "Calle Mangos 8
      // Los Laureles". The neighborhood counts only when there is no sublocality.
      self->street_->setText(joined({findComponent(list, QStringLiteral("route")).value_or(QString()),
                                     findComponent(list, QStringLiteral("street_number")).value_or(QString()), area}));
      self->city_->setText(findComponent(list, QStringLiteral("locality")).value_or(QString()));
      self->country_ = findComponent(list, QStringLiteral("country")).value_or(QString());
      self->postalCode_ = findComponent(list, QStringLiteral("postal_code")).value_or(QString());
      ok = true;
    }
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  if (!ok) {
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), placeLookupFailedText());
    co_return;
  }
  // From now on the form alone, for good.
  self->formAlone_ = true;
  self->searchField_->setError(QString());
  // This changes the form's parent, by which the old FormRow knows that it no longer has to give
  // the form back.
  self->formAloneHolder_->addWidget(self->form_);
  self->form_->show();
  self->formAloneHolder_->addStretch(1);
  // Asked before the switch, since hiding the search view takes the focus away from its field and
  // the answer would be lost.
  const bool typing = self->isAncestorOf(QApplication::focusWidget());
  self->views_->setCurrentIndex(1);
  // The search field that had the keyboard is gone: the first field of the form takes it.
  if (typing) self->street_->setFocus();
}

// Goes through all four fields even after one has failed, so that every missing field is marked at
// once.
bool AddAddressWidget::validate() {
  bool valid = true;
  for (auto [field, edit] : {std::pair{streetField_, street_}, std::pair{cityField_, city_}, std::pair{nameField_, name_},
                             std::pair{phoneField_, phone_}}) {
    const std::optional<QString> error = fieldFormRequiredValidation(edit->text());
    field->setError(error.value_or(QString()));
    valid = valid && !error;
  }
  return valid;
}

QCoro::Task<> AddAddressWidget::guardar() {
  // A second click on the button while a request is under way does nothing.
  if (saving_) co_return;
  QPointer<AddAddressWidget> self(this);
  // No place picked yet: a missing field like the others, nothing sent.
  if (!formAlone_) {
    // validate() is called below for its messages alone, so the search field and the empty form
    // fields are marked together.
    searchField_->setError(kNoPlacePicked);
    validate();
    co_return;
  }
  // Refused only when neither coordinate is positive: every point of Mexico passes.
  if (!(latitude_ > 0) && !(longitude_ > 0)) {
    // A latitude of 19.4 with a longitude of -99.1 goes through on the latitude; 0 and 0, as when
    // no coordinates were set, ends here.
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("Ups, algo pasó aquí y no se guardó la dirección. Por favor, intenta de nuevo."));
    co_return;
  }
  if (!validate()) co_return;
  AddressModel address;
  // Zero stands in until the backend answers; the id used afterwards is the one in its reply.
  address.id = 0;
  address.street = street_->text();
  address.apartment = QStringLiteral("Na");
  address.city = city_->text();
  address.state = QString();
  address.zip = postalCode_;
  address.country = country_;
  address.lat = latitude_;
  address.lng = longitude_;
  // The contact's name is sent in the instructions field.
  address.instructions = name_->text();
  address.defaultAddress = 1;
  address.userId = prefs_.getUserId();
  address.contactPhone = contactPhone_;
  debugPrint(QStringLiteral("AddressModel(street: %1, city: %2, zip: %3, country: %4, lat: %5, long: %6, "
                            "instructions: %7, defaultAddress: 1, user_id: %8, contact_phone: %9)")
                 .arg(address.street, address.city, address.zip, address.country,
                      GeolocationService::shortestDecimal(address.lat), GeolocationService::shortestDecimal(address.lng),
                      address.instructions)
                 .arg(address.userId)
                 .arg(address.contactPhone));
  // Set only after the last check that can return early, and cleared as soon as the wait ends, by
  // an answer or an exception, so a failed attempt can be repeated.
  saving_ = true;
  // A local share of the provider keeps it alive until the request ends, even if the sheet and its
  // provider_ go in the meantime.
  const std::shared_ptr<AddressProvider> provider = provider_;
  // Stays empty when the call throws, which tells "no answer" apart from an answer that reports a
  // failure.
  std::optional<ApiResult<AddressModel>> answer;
  try {
    answer.emplace(co_await provider->createAddress(address));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  self->saving_ = false;
  if (!answer) {
    // No answer: the sheet stays with everything typed, to try again.
    muestraAlerta(self, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("No se pudo guardar la dirección. Revisa tu conexión a internet e intenta de nuevo."));
    co_return;
  }
  if (answer->isFailure()) {
    // Refused: the sheet stays with everything typed, to try again.
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), kNotSaved + QLatin1Char(' ') + answer->failure());
    co_return;
  }
  // The new address becomes the default one in the preferences before the "address" route is built
  // again.
  co_await self->prefs_.setDefaultAddress(answer->value().id);
  if (!self) co_return;
  // The book opens afresh and shows what the backend holds.
  Route* sheetRoute = Route::of(self);
  // Fetched before the sheet's route is removed, because the sheet may not outlive that; from
  // there on only locals are used.
  Navigator* nav = sheetRoute ? sheetRoute->navigator() : Navigator::of(self);
  if (!nav) co_return;
  // The sheet has to leave the stack first: pushReplacementNamed() replaces the current route,
  // which would otherwise be the sheet and not the page beneath it.
  if (sheetRoute) nav->removeRoute(sheetRoute);
  nav->pushReplacementNamed(QStringLiteral("address"));
}
