/*
 * Collects two points, contact data and a charge type, gets a price for the distance between them
 * and places the request. A point is chosen in a bottom sheet from the restaurant, a saved address
 * or a search result; the choices meet in setPoint() and takeChosenPoint(), which computes the
 * distance, awaits a quote, redraws the page and closes the sheet. The widgets are built once and
 * moved between a narrow and a wide layout, and refresh() copies the state to them. priced_ and
 * ready_ guard the request: solicitar() goes on with a valid quote and no request under way.
 * Search and quote each carry a generation number so that a late answer cannot overwrite a newer
 * one.
 */
#include "presentation/pages/couriers/mandado_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/geolocation_service.h"
#include "domain/providers/order_provider.h"
#include "presentation/app_scope.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/fields.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/dropdown_style.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/eliding_combo_box.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace {

const QString kOriginInstructions = QStringLiteral(
    "Ingresa la dirección desde donde enviaras tu mandado. Te recomendamos iniciar con la colonia, si cuentas con un "
    "link de Google Maps puedes pegarlo.");
const QString kDestinationInstructions = QStringLiteral(
    "Ingresa la dirección a donde quieras enviar tu mandado. Te recomendamos iniciar con la colonia, si cuentas con un "
    "link de Google Maps puedes pegarlo.");
const QString kFailedQuote = QStringLiteral("No se pudo calcular el precio del servicio.");
const QString kQuoteUnanswered =
    QStringLiteral("No se pudo calcular el precio del servicio. Revisa tu conexión a internet e intenta de nuevo.");
const QString kNoQuote = QStringLiteral(
    "No se puede solicitar el mandado sin el precio del servicio. Elige de nuevo el destino o el tipo de cobro para "
    "calcularlo.");
const QString kQuoteRunning =
    QStringLiteral("Estamos calculando el precio del servicio. Intenta de nuevo en un momento.");

// The text is read with a point as decimal mark whatever the system language: "19.04" gives 19.04,
// while "19,04" or a blank text gives 0.0. The page treats a latitude of 0 as a point that is not
// set, so an unreadable value leads to no quote rather than a wrong one.
double storedDecimal(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? v : 0.0;  // a text that is not a number counts as no point
}

// One decimal, so 3.26 shows as "3.3". This is for display: the quote is asked with the unrounded
// distance.
QString distanceText(double km) { return QString::number(km, 'f', 1); }

// The search sheet's rows: at most 720 wide, in the middle, inside the margin of 9 its
// column always had.
constexpr int kSheetMargin = 9;
QWidget* sheetRow(QWidget* content) {
  return ui::centredRow(content, 720, QMargins(kSheetMargin, 0, kSheetMargin, 0));
}

// The orange bold captions: the points' titles, the fields' labels, the sheet's heading.
ui::TextStyle orangeCaption(int px) { return {px, QFont::Bold, theme::accent}; }

QLabel* fieldLabel(const QString& value) {
  QLabel* label = ui::label(value, orangeCaption(theme::type::body));
  label->setContentsMargins(0, theme::space::s, 0, theme::space::xxs);
  label->setWordWrap(true);  // the fields beside the 400 px column can be narrower than a label
  return label;
}

// The white outlined look of the fields, with their padding.
// The form's outlined fields, roomy (`padV` above and below) or not.
ui::FieldLook outlinedLook(int padV, int padH, const char* kind = "QLineEdit") {
  return {.fill = theme::surface,
          .border = theme::palette::grey400,
          .radius = theme::radius::medium,
          .padTop = padV,
          .padRight = padH,
          .padBottom = padV,
          .padLeft = padH,
          .px = theme::type::bodyLarge,
          .textColor = theme::text,
          .kind = kind};
}
ui::Look outlined(const char* kind = "QLineEdit") {
  return ui::field(outlinedLook(theme::space::sm, theme::space::ms, kind));
}

// The ready request button, or the grey one while the request is on its way.
ui::ButtonStyle requestStyle(bool ready) {
  ui::ButtonStyle style = flatButton(ready ? theme::accent : theme::palette::grey600, theme::radius::medium,
                                     theme::type::bodyLarge, QFont::Bold);
  style.padV = 8;
  style.padH = 18;
  style.minHeight = 44;
  // flatButton() gives no change under the pointer by itself, so the grey button stays still while
  // a request is on its way and the ready one alone reacts.
  if (ready) style.hoverFill = theme::accentHover;
  return style;
}

// The rows of the sheet that are not places.
QWidget* resultsHeading() {
  QLabel* heading = ui::label(QStringLiteral("- Resultados de tu busqueda: -"), ui::text::strong(), Qt::AlignCenter);
  heading->setObjectName(QStringLiteral("resultsHeading"));
  heading->setContentsMargins(0, theme::space::ms, 0, theme::space::xs);
  return heading;
}

// The row in place of the places: a symbol, what happened and, where it helps, what to try.
QWidget* placesNotice(const QString& symbol, const QString& title, const QString& advice, const QString& name) {
  auto* empty = new QWidget;
  empty->setObjectName(name);
  auto* column = new QVBoxLayout(empty);
  column->setContentsMargins(theme::space::s, 18, theme::space::s, theme::space::s);
  column->setSpacing(theme::space::s);
  column->addWidget(iconLabel(symbol, 36, theme::textHint), 0, Qt::AlignHCenter);
  column->addWidget(ui::label(title, {theme::type::subtitle, QFont::Bold, theme::textStrong}, Qt::AlignCenter, true));
  if (!advice.isEmpty()) column->addWidget(ui::label(advice, ui::text::secondary(), Qt::AlignCenter, true));
  return empty;
}

QWidget* noResults() {
  return placesNotice(QStringLiteral("emoji-frown"), QStringLiteral("No encontramos resultados en tu busqueda."),
                      QStringLiteral("Te recomendamos poner solo el nombre de la colonia o un punto de referencia. para "
                                     "poder realizar el calculo del servicio."),
                      QStringLiteral("noResults"));
}

// A search that failed is not one that found nothing: another wording would not help.
QWidget* searchFailed() {
  return placesNotice(QStringLiteral("exclamation-circle"), placeSearchFailedText(), QString(),
                      QStringLiteral("searchFailed"));
}

QPlainTextEdit* threeLines(const QString& hint) {
  auto* edit = new QPlainTextEdit;
  edit->setPlaceholderText(hint);
  // Tab moves on to the next field instead of putting a tab character into the text.
  edit->setTabChangesFocus(true);
  const int line = edit->fontMetrics().lineSpacing();
  // Room for three lines plus 22 for padding and border, with a line counted as at least 18: a
  // line spacing of 17 gives 3 * 18 + 22 = 76, and one of 20 gives 82.
  edit->setFixedHeight(3 * std::max(line, 18) + 22);
  ui::setLook(edit, outlined("QPlainTextEdit"));
  return edit;
}

}  // namespace

MandadoPage::MandadoPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : MandadoPage(prefs, std::make_shared<OrderProvider>(), parent) {}

MandadoPage::MandadoPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders, QWidget* parent)
    : QWidget(parent), prefs_(prefs), orders_(std::move(orders)) {
  setObjectName(QStringLiteral("mandados"));
  // Must come before the form is built: crearOtrosCampos() fills the charge type box from
  // chargeTypes_ and chargeType_, which are set here.
  initState();

  debounce_.setSingleShot(true);
  debounce_.setInterval(kSearchPauseMs);

  QVBoxLayout* root = ui::pageColumn(this);
  root->addWidget(pageBar(QStringLiteral("SOLICITAR MANDADO")));

  // These four blocks exist once and belong to neither layout yet. applyLayout() puts them into
  // the current one and moves them when the width asks for the other, so typed text survives the
  // change.
  originRow_ = crearOrigen();
  destinationRow_ = crearDestino();
  otherFields_ = crearOtrosCampos();
  amountRow_ = crearBotonSolicitar();

  auto* body = new QWidget;
  layouts_ = new QStackedLayout(body);
  layouts_->addWidget(buildNarrow());
  layouts_->addWidget(buildLandscape());
  root->addWidget(body, 1);

  auto* bottom = new QWidget;
  bottom->setObjectName(QStringLiteral("bottomBar"));
  bottomBar_ = new QVBoxLayout(bottom);
  bottomBar_->setContentsMargins(theme::space::m, theme::space::sm, theme::space::m, theme::space::ms);
  root->addWidget(bottom);

  // The sheet is drawn again when the search answers, not before: until then the places
  // shown (or none) belong to the text searched before.
  connect(&debounce_, &QTimer::timeout, this, [this] {
    // The text is read when the pause ends, not at each keystroke, and kept in searchText_,
    // because refreshSheet() uses it to tell a sheet that was searched from one just opened.
    searchText_ = sheetField_ ? sheetField_->text() : QString();
    async::fireAndForget(search(searchText_), QStringLiteral("findLocations"));
  });

  if (LocationBloc* b = bloc()) connect(b, &ChangeNotifier::changed, this, &MandadoPage::refreshSheet);

  // The page starts narrow so that the blocks have a parent from the start; resizeEvent() then
  // picks the layout that fits the real width.
  applyLayout(false);
  refresh();
}

// Narrow: the points pinned above the other fields, the amount in the bottom bar.
QWidget* MandadoPage::buildNarrow() {
  narrow_ = new QWidget;
  narrow_->setObjectName(QStringLiteral("narrowLayout"));
  auto* narrowColumn = new QVBoxLayout(narrow_);
  narrowColumn->setContentsMargins(0, 0, 0, 0);
  narrowColumn->setSpacing(0);
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("pinnedHeader"));
  // The fixed height keeps the two points in place above the scroll area, whatever the length of
  // the form below.
  header->setFixedHeight(160);
  narrowHeader_ = new QVBoxLayout(header);
  narrowHeader_->setContentsMargins(theme::space::m, theme::space::xs, theme::space::m, theme::space::xs);
  narrowHeader_->setSpacing(theme::space::xxs);
  narrowColumn->addWidget(header);
  auto* fieldsHolder = new QWidget;
  narrowFields_ = new QVBoxLayout(fieldsHolder);
  narrowFields_->setContentsMargins(theme::space::l, 0, theme::space::l, theme::space::l);
  narrowColumn->addWidget(ui::scrollArea(fieldsHolder), 1);
  return narrow_;
}

// Wide: a column 400 wide (map, points, amount), the other fields in the rest; in a window
// too narrow for both the column gives way, so the fields keep the room their texts need.
QWidget* MandadoPage::buildLandscape() {
  landscape_ = new QWidget;
  landscape_->setObjectName(QStringLiteral("landscapeLayout"));
  auto* row = new QHBoxLayout(landscape_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* left = new QWidget;
  leftColumn_ = new QVBoxLayout(left);
  leftColumn_->setContentsMargins(theme::space::m, theme::space::s, theme::space::m, theme::space::s);
  leftColumn_->setSpacing(theme::space::sm);
  // The two stretches centre whatever stands between them. Inserting at index 1 therefore means
  // right after the upper one, which landscapeLayout() and the map in refresh() rely on.
  leftColumn_->addStretch(1);
  leftColumn_->addStretch(1);
  leftScroll_ = ui::scrollArea(left);
  leftScroll_->setFixedWidth(kColumnWidth);
  row->addWidget(leftScroll_);
  auto* right = new QWidget;
  rightColumn_ = new QVBoxLayout(right);
  rightColumn_->setContentsMargins(theme::space::l, theme::space::s, theme::space::l, theme::space::l);
  row->addWidget(ui::scrollArea(right), 1);
  return landscape_;
}

MandadoPage::~MandadoPage() { debounce_.stop(); }

RaduverePreviewMapWindows* MandadoPage::previewMap() const { return map_; }

void MandadoPage::initState() {
  UserPreferencesRepositoryImpl& store = prefs_;
  // The page's own list: the shared one never changes.
  chargeTypes_ = tipoCobro();
  const bool agreements = store.getHasAgreements();
  // With agreements the agreement type is preselected; without them it is taken out of the list,
  // so it cannot be picked, and "COBRAR AL CLIENTE" is preselected instead.
  if (!agreements) chargeTypes_.removeAll(QStringLiteral("CONVENIO ZORP RADUVERE"));
  chargeType_ = agreements ? QStringLiteral("CONVENIO ZORP RADUVERE") : QStringLiteral("COBRAR AL CLIENTE");
  // The restaurant is the starting origin. Its name is kept exactly as stored because refresh()
  // and summaryText() recognise the restaurant by comparing names.
  originName_ = store.getRestaurantName();
  originLat_ = storedDecimal(store.getLatitud());
  originLng_ = storedDecimal(store.getLongitud());
}

// Null when the page stands under no AppScope, so callers check it: the sheet then shows its fixed
// rows and a search does nothing.
LocationBloc* MandadoPage::bloc() {
  AppScope* scope = AppScope::of(this);
  return scope ? &scope->locationBloc() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building steps.

// A point's row: the restaurant's picture or a pin over a caption, the orange title over
// the point's name, and `trailing` at the right.
QWidget* MandadoPage::pointRow(const QString& objectName, const QString& title, QWidget* trailing,
                               std::function<void()> onTap, QStackedWidget** picture, QLabel** caption,
                               QLabel** name) {
  // The widgets that change later are handed back through the pointer parameters, so that one
  // builder serves both points and refresh() can update them without searching the row.
  auto* row = new ui::TapArea(std::move(onTap));
  row->setObjectName(objectName);
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(theme::space::s, theme::space::sm, theme::space::s, theme::space::sm);
  layout->setSpacing(theme::space::m);

  auto* leadingBox = new QWidget;
  leadingBox->setFixedWidth(48);  // one width in both rows keeps their texts aligned
  auto* leading = new QVBoxLayout(leadingBox);
  leading->setContentsMargins(0, 0, 0, 0);
  leading->setSpacing(theme::space::xxs);
  *picture = new QStackedWidget;
  (*picture)->setFixedSize(32, 32);
  (*picture)->addWidget(restaurantPicture(prefs_.getRestaurantProfileImg()));
  (*picture)->addWidget(iconLabel(QStringLiteral("pin-map"), 26, theme::accent));
  // Page 0 of the stack is the restaurant's picture and page 1 the pin. refresh() switches by
  // these indexes, so the two must be added in this order.
  leading->addWidget(*picture, 0, Qt::AlignHCenter);
  *caption = ui::label(QString(), ui::text::secondary().sized(theme::type::caption));
  leading->addWidget(*caption, 0, Qt::AlignHCenter);
  layout->addWidget(leadingBox);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(theme::space::xxs);
  texts->addWidget(ui::label(title, orangeCaption(theme::type::bodyLarge)));
  *name = ui::label(QString(), ui::text::body());
  (*name)->setWordWrap(true);
  texts->addWidget(*name);
  layout->addLayout(texts, 1);
  layout->addWidget(trailing);
  return row;
}

QWidget* MandadoPage::crearOrigen() {
  QToolButton* swap = symbolButton(QStringLiteral("arrow-down-up"), 20, theme::textStrong,
                                   QStringLiteral("Intercambiar origen y destino"));
  swap->setObjectName(QStringLiteral("swap"));
  connect(swap, &QToolButton::clicked, this, &MandadoPage::swapPoints);
  QLabel* caption = nullptr;
  QWidget* row = pointRow(QStringLiteral("origen"), QStringLiteral("ORIGEN"), swap, [this] { openSearchSheet(true); },
                          &originPicture_, &caption, &originText_);
  caption->setText(QStringLiteral("0 km"));  // always: the distance shows on the destination
  originText_->setObjectName(QStringLiteral("originName"));
  return row;
}

QWidget* MandadoPage::crearDestino() {
  QWidget* row = pointRow(QStringLiteral("destino"), QStringLiteral("DESTINO (*)"),
                          iconLabel(QStringLiteral("three-dots-vertical"), 20, theme::textStrong),
                          [this] { openSearchSheet(false); }, &destinationPicture_, &distanceText_, &destinationText_);
  distanceText_->setObjectName(QStringLiteral("distanceText"));
  destinationText_->setObjectName(QStringLiteral("destinationName"));
  return row;
}

QWidget* MandadoPage::crearDatosAdicionales() {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::xxs);
  column->addWidget(fieldLabel(QStringLiteral("DATOS ADICIONALES: ")));
  additionalField_ = threeLines(QStringLiteral("Ejemplo: Entre calles, casa roja, porton negro..."));
  additionalField_->setObjectName(QStringLiteral("datosAdicionales"));
  // Each field is copied into a string as it changes; solicitar(), summaryText() and send() read
  // the strings and never the widgets.
  connect(additionalField_, &QPlainTextEdit::textChanged, this,
          [this] { additional_ = additionalField_->toPlainText(); });
  column->addWidget(additionalField_);
  return block;
}

QWidget* MandadoPage::crearOtrosCampos() {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("otrosCampos"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::xxs);
  column->addWidget(crearDatosAdicionales());

  column->addWidget(fieldLabel(QStringLiteral("PREGUNTAR POR (*): ")));
  contactField_ = new QLineEdit;
  contactField_->setObjectName(QStringLiteral("preguntarPor"));
  contactField_->setPlaceholderText(QStringLiteral("Ejemplo: Juan Pérez López"));
  contactField_->setMinimumHeight(42);
  ui::setLook(contactField_, outlined());
  // textChanged also fires for setText(), so a contact filled in from a saved address reaches
  // contact_ the same way as a typed one. The phone field below depends on this too.
  connect(contactField_, &QLineEdit::textChanged, this, [this](const QString& v) { contact_ = v; });
  column->addWidget(contactField_);

  column->addWidget(fieldLabel(QStringLiteral("TELEFONO (*): ")));
  phoneField_ = new ui::PhoneLineEdit;
  phoneField_->setObjectName(QStringLiteral("telefono"));
  phoneField_->setPlaceholderText(QStringLiteral("Ejemplo: 2221-234567"));
  phoneField_->setMinimumHeight(42);
  ui::setLook(phoneField_, outlined());
  connect(phoneField_, &QLineEdit::textChanged, this, [this](const QString& v) { phone_ = v; });
  column->addWidget(phoneField_);

  column->addWidget(fieldLabel(QStringLiteral("TIPO DE COBRO (*): ")));
  chargeTypeBox_ = new ElidingComboBox;
  chargeTypeBox_->setObjectName(QStringLiteral("tipoCobro"));
  chargeTypeBox_->addItems(chargeTypes_);
  chargeTypeBox_->setCurrentText(chargeType_);
  chargeTypeBox_->setFixedHeight(50);
  // Beside the column the fields may still be narrower than the longest charge type.
  chargeTypeBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  chargeTypeBox_->setMinimumContentsLength(6);
  chargeTypeBox_->setCursor(Qt::PointingHandCursor);
  styleDropdown(chargeTypeBox_, ui::fieldRules(outlinedLook(0, theme::space::m)), 32);
  // activated fires when the user picks an entry, not when the code sets one. That lets refresh()
  // bring the box in line with chargeType_ without asking for another quote.
  connect(chargeTypeBox_, &QComboBox::activated, this, [this](int index) {
    async::fireAndForget(changeChargeType(chargeTypeBox_->itemText(index)), QStringLiteral("calculateServicePrice"));
  });
  column->addWidget(chargeTypeBox_);

  column->addWidget(fieldLabel(QStringLiteral("COMENTARIOS DEL COMERCIO: ")));
  commentsField_ = threeLines(QStringLiteral("Ejemplo: Llegar en 25 min."));
  commentsField_->setObjectName(QStringLiteral("comentarios"));
  connect(commentsField_, &QPlainTextEdit::textChanged, this, [this] { comments_ = commentsField_->toPlainText(); });
  column->addWidget(commentsField_);
  column->addStretch(1);
  return block;
}

QWidget* MandadoPage::crearBotonSolicitar() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("importeRow"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(theme::space::s, theme::space::s, theme::space::s, theme::space::s);
  // Wraps between "IMPORTE:" and the amount where the narrowed column leaves no room.
  amount_ = ui::label(QString(), ui::text::title().sized(17), Qt::AlignLeft | Qt::AlignVCenter, true);
  amount_->setObjectName(QStringLiteral("importe"));
  layout->addWidget(amount_, 1);
  request_ = new QPushButton;
  request_->setObjectName(QStringLiteral("solicitar"));
  ui::styleButton(request_, requestStyle(true));
  request_->setIconSize(QSize(18, 18));
  connect(request_, &QPushButton::clicked, this, &MandadoPage::solicitar);
  layout->addWidget(request_);
  return row;
}

// ---------------------------------------------------------------------------------------------
// Layouts.

void MandadoPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The column takes what the window leaves beyond kFieldsRoom, within its two limits: a wide
  // window gives the full kColumnWidth, a tighter one narrows it step by step, and below
  // kNarrowestColumn it stops shrinking.
  leftScroll_->setFixedWidth(std::clamp(width() - kFieldsRoom, kNarrowestColumn, kColumnWidth));
  // Called on each resize, yet cheap: applyLayout() returns at once unless the width has crossed
  // kWideFrom.
  applyLayout(width() >= kWideFrom);
}

// Adding a widget to a layout gives it a new parent and takes it out of the layout it was in, so
// nothing has to be removed from the wide layout first.
void MandadoPage::narrowLayout() {
  narrowHeader_->addWidget(originRow_);
  narrowHeader_->addWidget(destinationRow_);
  narrowHeader_->addStretch(1);
  // A minimum of 500 makes the form scroll in a low window instead of squeezing its fields. The
  // wide layout sets it back to 0.
  otherFields_->setMinimumHeight(500);
  narrowFields_->addWidget(otherFields_);
  bottomBar_->addWidget(amountRow_);
  bottomBar_->parentWidget()->show();
}

void MandadoPage::landscapeLayout() {
  // Between the two stretches: the map (when there is one), the points and the amount.
  leftColumn_->insertWidget(1, originRow_);
  // The order of the inserts gives the order on screen: upper stretch at 0, origin at 1,
  // destination at 2, amount at 3, lower stretch last. A map that refresh() inserts at 1 later
  // pushes the three down by one.
  leftColumn_->insertWidget(2, destinationRow_);
  leftColumn_->insertWidget(3, amountRow_);
  otherFields_->setMinimumHeight(0);
  rightColumn_->addWidget(otherFields_);
  bottomBar_->parentWidget()->hide();
}

// Moves the shared blocks and shows the matching page of the stack. Deleting the items taken from
// the header frees the layout entries and not the rows they point to. wide_ must be set before
// refresh(), which decides by it whether the map is shown.
void MandadoPage::applyLayout(bool wide) {
  // laidOut_ lets the very first call through even when the asked layout equals the initial value
  // of wide_; without it the blocks could stay outside both layouts.
  if (laidOut_ && wide == wide_) return;
  laidOut_ = true;
  wide_ = wide;
  // Clear the stretch left by the narrow header before moving the rows.
  while (narrowHeader_->count() > 0) delete narrowHeader_->takeAt(0);
  if (wide) landscapeLayout();
  else narrowLayout();
  layouts_->setCurrentWidget(wide ? landscape_ : narrow_);
  refresh();
}

// ---------------------------------------------------------------------------------------------
// State on screen.

void MandadoPage::refresh() {
  const QString restaurant = prefs_.getRestaurantName();
  originText_->setText(originName_);
  destinationText_->setText(destinationName_);
  // A point counts as the restaurant when its name equals the stored one, so the logo follows the
  // restaurant when the points are swapped.
  originPicture_->setCurrentIndex(originName_ == restaurant ? 0 : 1);
  destinationPicture_->setCurrentIndex(destinationName_ == restaurant ? 0 : 1);
  distanceText_->setText(distanceText(distance_) + QStringLiteral(" km"));
  amount_->setText(QStringLiteral("IMPORTE:  $") + formatNumbertoCurrency(price_));
  if (chargeTypeBox_->currentText() != chargeType_) chargeTypeBox_->setCurrentText(chargeType_);

  request_->setText(ready_ ? QStringLiteral("SOLICITAR") : QStringLiteral("... UN MOMENTO"));
  request_->setIcon(ready_ ? QIcon(symbolIcon(QStringLiteral("send-fill"), 18, theme::surface)) : QIcon());
  ui::setLook(request_, {ui::buttonSheet(requestStyle(ready_))});

  // The preview, in the wide layout, while either point is set. Taken away, it starts afresh
  // when it comes back.
  const bool showMap = wide_ && (originLat_ != 0 || destinationLat_ != 0);
  // Four cases follow: the map is created when it is first wanted, updated while it stays, removed
  // when it is no longer wanted, and left alone when there is none. deleteLater() puts the
  // deletion off until control is back in the event loop, and map_ is cleared at once so that no
  // later refresh touches the old widget.
  const LatLng origin{originLat_, originLng_};
  const LatLng destination{destinationLat_, destinationLng_};
  const QString label = QStringLiteral("Distancia: ") + distanceText(distance_) + QStringLiteral(" km");
  if (showMap && !map_) {
    map_ = new RaduverePreviewMapWindows(origin, destination, distance_, label);
    leftColumn_->insertWidget(1, map_);
  } else if (showMap) {
    map_->setArguments(origin, destination, distance_, label);
  } else if (map_) {
    map_->hide();
    map_->deleteLater();
    map_ = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// The search sheet.

void MandadoPage::openSearchSheet(bool forOrigin) {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // Text, failure and results of the previous sheet are dropped first, so the new one opens with
  // its fixed rows and without places found for the other point.
  searchText_.clear();
  searchFailed_ = false;
  if (LocationBloc* b = bloc()) b->setResults({});
  // The choose methods read this to know which point a tapped row sets.
  sheetForOrigin_ = forOrigin;
  QWidget* sheet = crearContenedorBusqueda(forOrigin);
  // refreshSheet() returns early without sheet_ and the list, so both have to be set before it
  // fills the rows.
  sheet_ = sheet;
  refreshSheet();
  RouteResult closed = nav->showBottomSheet(sheet, true, 0.8, QStringLiteral("mandadoSearch"));
  // Runs however the sheet is closed, by a choice or by the user, so that a search still waiting
  // for its pause does not start for a sheet that is gone.
  closed.then(this, [this](const QVariant&) { debounce_.stop(); });
  sheetField_->setFocus();
}

QWidget* MandadoPage::crearContenedorBusqueda(bool forOrigin) {
  QWidget* panel = sheetPanel();
  panel->setObjectName(QStringLiteral("mandadoSearchSheet"));
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(sheetHandle());

  // One scrolling list: the instructions and the field at its head, then the rows. Only the
  // rows on screen are built, so that ten thousand places open as fast as ten.
  auto* list = new LazyColumn;
  list->setObjectName(QStringLiteral("mandadoSearchList"));
  list->setPadding(QMargins(16, 0, 16, 16 + kSheetMargin));
  sheetList_ = list;

  auto* head = new QWidget;
  auto* column = new QVBoxLayout(head);
  column->setContentsMargins(0, kSheetMargin, 0, theme::space::sm);
  column->setSpacing(theme::space::sm);
  column->addWidget(ui::label(QStringLiteral("INSTRUCCIONES: "), orangeCaption(theme::type::caption), Qt::AlignCenter));
  QLabel* instructions = ui::label(forOrigin ? kOriginInstructions : kDestinationInstructions,
                                   ui::text::secondary().in(theme::palette::grey700), Qt::AlignCenter, true);
  instructions->setObjectName(QStringLiteral("searchInstructions"));
  column->addWidget(instructions);
  column->addSpacing(theme::space::sm);

  auto* field = new QLineEdit;
  field->setObjectName(QStringLiteral("searchField"));
  sheetField_ = field;
  auto* fieldBox = new ui::FilledField(forOrigin ? QStringLiteral("Ingresa aquí la dirección ORIGEN del pedido")
                                             : QStringLiteral("Pega aquí el link de Google Maps o busca por Colonia"),
                                       field, symbolIcon(QStringLiteral("pin-map"), 20, theme::accent),
                                       symbolIcon(QStringLiteral("search"), 18, theme::palette::grey700));
  column->addWidget(fieldBox);
  connect(field, &QLineEdit::textChanged, this, [this] { debounce_.start(); });

  // The head is built once and stays while the rows scroll: it keeps the text and the focus.
  QWidget* headRow = sheetRow(head);
  // The head gets a parent at once, so it is owned even before the list asks for row 0, and it
  // stays hidden until the list places it. The row builder hands out this same widget each time
  // instead of making a new one.
  headRow->setParent(list->viewport());
  headRow->hide();
  LazyColumn::keepBuilt(headRow);
  list->setRowBuilder([this, headRow](int i) -> QWidget* { return i == 0 ? headRow : buildSheetRow(i); });

  outer->addWidget(list, 1);
  return panel;
}

LazyColumn* MandadoPage::searchList() const { return sheetList_; }

QWidget* MandadoPage::buildSheetRow(int index) {
  // The sheet's rows outlive nothing: each checks that the page is still there.
  const QPointer<MandadoPage> self(this);
  // The places follow the fixed rows. With a head, heading, restaurant, saved addresses and
  // divider, sheetResultsFrom_ is 5, so index 7 is place 2; an index below 5 gives a negative
  // number and falls through to the fixed rows.
  const int result = index - sheetResultsFrom_;
  if (result >= 0 && result < sheetResults_.size()) {
    const LocationResultsModel& r = sheetResults_[result];
    // The handler captures a copy of the place, since sheetResults_ is replaced when the next
    // search answers.
    return sheetRow(placeRow(r, 24, 16, [self, r] {
      if (self) async::fireAndForget(self->chooseResult(r), QStringLiteral("getLatLongDireccion"));
    }));
  }
  if (index < 0 || index >= sheetList_->count()) return nullptr;
  QWidget* row = nullptr;
  // An index past the fixed rows that is no place is the notice. After a search without results
  // the rows are head, restaurant and saved addresses (0 to 2), and index 3 becomes NoResults,
  // worded by sheetFailed_ as nothing found or as a failure.
  switch (index < sheetRows_.size() ? sheetRows_[index] : SheetRow::NoResults) {
    case SheetRow::Heading:
      row = resultsHeading();
      break;
    case SheetRow::Restaurant:
      row = listRow(restaurantPicture(prefs_.getRestaurantProfileImg()), prefs_.getRestaurantName(),
                    QStringLiteral("Ubicación registrada del comercio"), {},
                    [self] {
                      if (self) self->chooseRestaurant();
                    },
                    QStringLiteral("restaurantRow"));
      break;
    case SheetRow::Saved:
      row = savedRow();
      break;
    case SheetRow::Divider:
      row = ui::divider();
      break;
    case SheetRow::NoResults:
      row = sheetFailed_ ? searchFailed() : noResults();
      break;
    case SheetRow::Head:
      break;
  }
  return row ? sheetRow(row) : nullptr;
}

QWidget* MandadoPage::savedRow() {
  const QPointer<MandadoPage> self(this);
  return listRow(iconLabel(QStringLiteral("journal-bookmark"), 26, theme::accent), QStringLiteral("Mis ubicaciones guardadas"),
                 QStringLiteral("Da clic aqui para ver tu listado de ubicaciones guardadas."), {},
                 [self] {
                   if (self) async::fireAndForget(self->chooseSavedAddress(), QStringLiteral("mandado_address"));
                 },
                 QStringLiteral("savedRow"));
}

// Works out the whole content of the sheet from the bloc's results and the text last searched. It
// runs when a sheet opens, when the bloc notifies and after a failed search, and does nothing
// while no sheet is open.
void MandadoPage::refreshSheet() {
  if (!sheet_ || !sheetList_) return;
  LocationBloc* b = bloc();
  const QList<LocationResultsModel> results = b ? b->results() : QList<LocationResultsModel>{};
  const QString actualQuery = b ? b->actualQuery() : QString();
  // Before any search there is neither heading nor notice: an empty result list then means that
  // nothing was asked, not that nothing was found.
  const bool searched = !searchText_.isEmpty();

  sheetRows_ = {SheetRow::Head};
  if (!results.isEmpty() && searched) sheetRows_ << SheetRow::Heading;
  sheetRows_ << SheetRow::Restaurant << SheetRow::Saved;
  if (actualQuery.size() > 2 && !results.isEmpty()) sheetRows_ << SheetRow::Divider;
  // Then the places, or the row that says there are none.
  sheetResultsFrom_ = int(sheetRows_.size());
  sheetResults_ = !results.isEmpty() && searched ? results : QList<LocationResultsModel>{};
  const bool none = results.isEmpty() && searched;
  sheetFailed_ = none && searchFailed_;
  // The rows built show other data now; then the count (each row is built once).
  sheetList_->rebuildRows();
  // Fixed rows, then the places or one notice: 5 fixed rows and 20 places make 25, while 3 fixed
  // rows and no place after a search make 4. Rows, offset, places and failure flag are all set
  // before the list is told, because buildSheetRow() reads them.
  sheetList_->setCount(sheetResultsFrom_ + int(sheetResults_.size()) + (none ? 1 : 0));
}

QCoro::Task<> MandadoPage::search(QString query) {
  LocationBloc* b = bloc();
  if (!b) co_return;
  QPointer<MandadoPage> self(this);
  // The number tells this search from later ones: a failure that arrives after a newer search has
  // started is ignored, so it cannot replace that search's rows. A successful answer is drawn
  // through the bloc's notification instead.
  const int generation = ++searchGeneration_;
  searchFailed_ = false;  // before the answer's notification draws the sheet
  bool failed = false;
  try {
    co_await b->findLocations(query);
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    failed = true;
  }
  // A failed search notifies nobody: the sheet says it failed.
  if (failed && self && generation == self->searchGeneration_) {
    self->searchFailed_ = true;
    self->refreshSheet();
  }
}

// The debounce stops first so that no search starts for a closed sheet. Clearing sheet_ makes a
// second call harmless and turns refreshSheet() off until another sheet is opened.
void MandadoPage::closeSheet() {
  debounce_.stop();
  if (!sheet_) return;
  Navigator::closeRouteOf(sheet_);
  sheet_ = nullptr;
}

QCoro::Task<> MandadoPage::chooseResult(LocationResultsModel result) {
  QPointer<MandadoPage> self(this);
  // Taken before the wait: the user may close this sheet and open it for the other point while the
  // place is being looked up, and the result must still go to the point it was chosen for.
  const bool forOrigin = sheetForOrigin_;
  GeolocationService maps;
  std::optional<PlaceLocation> location;
  try {
    location = co_await maps.getLatLongDireccion(result.placeId.value_or(QString()));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  // Both a lookup that threw and one that found no location end here, before setPoint(), so the
  // previous point and its price stay as they were.
  if (!location) {
    // The sheet stays with what was typed, to choose again.
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), placeLookupFailedText());
    co_return;
  }
  const QString name = result.mainText.value_or(QString()) + QStringLiteral(", ") + result.secondaryText.value_or(QString());
  self->setPoint(forOrigin, name, location->lat, location->lng);
  co_await self->takeChosenPoint();
}

// No lookup is needed because name and coordinates come from the preferences. They are read again
// here, since the point may have been changed or swapped since the page opened.
void MandadoPage::chooseRestaurant() {
  UserPreferencesRepositoryImpl& store = prefs_;
  const QString name = store.getRestaurantName();
  const double lat = storedDecimal(store.getLatitud());
  const double lng = storedDecimal(store.getLongitud());
  setPoint(sheetForOrigin_, name, lat, lng);
  async::fireAndForget(takeChosenPoint(), QStringLiteral("calculateServicePrice"));
}

QCoro::Task<> MandadoPage::chooseSavedAddress() {
  QPointer<MandadoPage> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  const bool forOrigin = sheetForOrigin_;
  const RouteResult picked = nav->pushNamed(QStringLiteral("mandado_address"));
  const QVariant answer = co_await picked;
  // The address page can close without a choice, and then the result holds no AddressModel.
  // Checking the type before reading the value keeps the current point in that case.
  if (!self || !answer.canConvert<AddressModel>()) co_return;
  const AddressModel address = answer.value<AddressModel>();
  if (address.id == 0) co_return;  // no choice: the sheet stays open
  self->setPoint(forOrigin, address.street, address.lat, address.lng);
  // Contact and phone belong to the place of delivery, so an address picked as origin leaves what
  // was typed in those fields. setText() also updates contact_ and phone_ through textChanged.
  if (!forOrigin) {
    self->contactField_->setText(address.instructions);
    self->phoneField_->setText(address.contactPhone);
  }
  co_await self->takeChosenPoint();
}

void MandadoPage::setPoint(bool origin, const QString& name, double lat, double lng) {
  // The price on screen was quoted for the points before.
  priced_ = false;
  (origin ? originName_ : destinationName_) = name;
  (origin ? originLat_ : destinationLat_) = lat;
  (origin ? originLng_ : destinationLng_) = lng;
}

QCoro::Task<> MandadoPage::takeChosenPoint() {
  // The quote is awaited while the sheet is still open, so the page comes back with its new price
  // already in place. The sheet closes before tellQuoteFailure(), so a failure is told over the
  // page and not over the sheet. The page may be destroyed during the wait, hence the check before
  // it is used again.
  QPointer<MandadoPage> self(this);
  co_await recompute();
  if (!self) co_return;
  self->refresh();
  self->closeSheet();
  self->tellQuoteFailure();
}

// ---------------------------------------------------------------------------------------------
// Distance, price and the request.

QCoro::Task<> MandadoPage::recompute() {
  // A latitude of 0 stands for a missing point. Without both points no quote is asked, and since
  // setPoint() has cleared priced_, solicitar() goes on refusing until the second point is chosen.
  if (originLat_ == 0 || destinationLat_ == 0) co_return;
  // Stored before quote() runs, which reads distance_ for its request; refresh() shows the same
  // value.
  distance_ = getDistanceBetween2points(originLat_, originLng_, destinationLat_, destinationLng_);
  co_await quote();
}

// Gives true when this was still the latest quote, whether it brought a price or a failure, and
// false when the page is gone or a later quote has started. If the charge type changes twice
// quickly, the first answer is dropped even if it arrives last, and price_, priced_ and quoting_
// are left to the second.
QCoro::Task<bool> MandadoPage::quote() {
  QPointer<MandadoPage> self(this);
  const int generation = ++quoteGeneration_;
  // Until this quote answers, the price shown is not the price of what is on screen.
  priced_ = false;
  quoting_ = true;
  quoteFailure_.clear();
  // The copy keeps the provider alive through the request if the page is destroyed meanwhile.
  const std::shared_ptr<OrderProvider> orders = orders_;
  UserPreferencesRepositoryImpl& store = prefs_;
  std::optional<ApiResult<double>> answer;
  QString error;
  try {
    answer.emplace(
        co_await orders->calculateServicePrice(store.getCiudadId(), store.getRestaurantId(), chargeType_, distance_));
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // A quote asked for later owns the price.
  if (!self || generation != self->quoteGeneration_) co_return false;
  self->quoting_ = false;
  if (answer && answer->isSuccess()) {
    self->price_ = answer->value();
    self->priced_ = true;
  } else {
    // No price: the request waits for one, and the restaurant is told why.
    self->price_ = 0.0;
    if (!answer) debugPrint(error);
    // A refusal by the backend carries its own reason, which is added to the general text. Without
    // an answer there is no such reason, so the message points to the connection and the
    // exception's text goes to the debug output.
    self->quoteFailure_ = answer ? kFailedQuote + QLatin1Char(' ') + answer->failure() : kQuoteUnanswered;
  }
  co_return true;
}

void MandadoPage::tellQuoteFailure() {
  if (quoteFailure_.isEmpty()) return;
  // The exchange empties quoteFailure_ while it passes the text on, so that one failed quote is
  // told once, even if this method runs again.
  muestraAlerta(this, QStringLiteral("IMPORTANTE"), std::exchange(quoteFailure_, QString()));
}

QCoro::Task<> MandadoPage::changeChargeType(QString type) {
  QPointer<MandadoPage> self(this);
  chargeType_ = type;
  // The new type is set before the quote, which reads it. When a later quote has taken over, this
  // call stops here and leaves the redraw and any alert to that one.
  const bool answered = co_await quote();
  if (!answered || !self) co_return;
  self->refresh();
  self->tellQuoteFailure();
}

void MandadoPage::swapPoints() {
  // Name, latitude and longitude move together so that each name keeps its own coordinates. The
  // distance and price are left as they are, and no new quote is asked.
  std::swap(originName_, destinationName_);
  std::swap(originLat_, destinationLat_);
  std::swap(originLng_, destinationLng_);
  refresh();
}

QString MandadoPage::summaryText() const {
  QString s = QStringLiteral("\n\nMANDADO: \n");
  s += QStringLiteral(" - Se ENTREGA en: ") + destinationName_ + QLatin1Char('\n');
  // The pickup line is written when the origin is not the restaurant. An order from the restaurant
  // therefore begins with the delivery line and goes straight on to the additional data.
  if (originName_ != prefs_.getRestaurantName()) s += QStringLiteral(" - Se RECOGE en: ") + originName_ + QLatin1Char('\n');
  s += QStringLiteral(" - Datos adicionales: ") + additional_ + QLatin1Char('\n');
  s += QStringLiteral(" - Preguntar por: ") + contact_ + QLatin1Char('\n');
  s += QStringLiteral(" - Telefono: ") + phone_ + QLatin1Char('\n');
  s += QStringLiteral(" - Tipo de cobro: ") + chargeType_ + QLatin1Char('\n');
  s += QStringLiteral(" - Comentarios: ") + comments_;
  return s;
}

// The checks run in order: a request already under way ends the call silently, then missing fields
// are reported, then a missing price. Once they pass, ready_ is cleared before send() starts, so a
// second click cannot place the same request again.
void MandadoPage::solicitar() {
  if (!ready_) return;
  if (contact_.isEmpty() || phone_.isEmpty() || destinationName_.isEmpty()) {
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("Los campos: \"Ubicacion destino\" , \"Preguntar por\" y \"Telefono\" son obligatorios"));
    return;
  }
  // Never at a price the platform did not quote for these points and this charge type.
  if (!priced_) {
    // priced_ is false both while a quote is running and after one has failed; quoting_ separates
    // the two, so the user is told either to wait or to choose again.
    muestraAlerta(this, QStringLiteral("IMPORTANTE"), quoting_ ? kQuoteRunning : kNoQuote);
    return;
  }
  waitDialog_ = ui::showWait(this, QStringLiteral("Procesando solicitud"));
  ready_ = false;
  refresh();
  async::fireAndForget(send(), QStringLiteral("restaurantPlaceOrder"));
}

QCoro::Task<> MandadoPage::send() {
  QPointer<MandadoPage> self(this);
  UserPreferencesRepositoryImpl& store = prefs_;
  const std::shared_ptr<OrderProvider> orders = orders_;
  std::optional<ApiResult<bool>> answer;
  QString error;
  QString unanswered;
  try {
    // The order carries the summary text as well as the separate fields. The distance is rounded
    // to whole kilometres, so 3.6 is sent as 4 and 2.4 as 2, while the price is the one quoted for
    // the unrounded distance.
    answer.emplace(co_await orders->restaurantPlaceOrder(
        QString::number(store.getUserId()), QString::number(store.getRestaurantId()), additional_, summaryText(),
        qint64(std::llround(distance_)), price_, phone_, contact_, originName_, destinationName_, store.getLatitud(),
        store.getLongitud(), chargeType_));
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    // The text for the user is worked out inside the handler, because the exception is gone once
    // the handler ends and the alert is shown later.
    unanswered = failureTextOfOrderChange(e);
  }
  if (!self) co_return;
  // The button and the wait dialog are restored before the outcome is looked at, so each of the
  // three endings below leaves a usable page or closes it.
  self->ready_ = true;
  self->waitDialog_.close();
  self->refresh();
  if (!answer) {
    // No answer: the request may or may not have arrived (it is never sent twice). The page
    // stays, so nothing typed is lost.
    debugPrint(error);
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), unanswered);
    co_return;
  }
  if (answer->isFailure()) {
    // A refused request must not look sent: the restaurant would wait for a courier.
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), answer->failure());
    co_return;
  }
  // Reached after an accepted request: the page closes here, while the two endings above keep it
  // open with the form as it was typed.
  Navigator::closeRouteOf(self);
}
