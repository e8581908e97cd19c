/*
 * Lets the user place the business's marker on a map and saves the point to the backend. The
 * registered location is read once; its arrival builds the body, and the first marker goes down a
 * frame later. A long press, the device's position and the reset button all end in addMarker,
 * which records the chosen point, redraws the marker and updates the buttons. Saving sends that
 * point under a wait dialog, and the local preferences are written after the backend has accepted
 * it. Both network steps are coroutines that check the page still exists before touching it again.
 */
#include "presentation/pages/couriers/restaurant_pick_location_windows_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/geolocation_service.h"
#include "domain/providers/restaurant_location_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/raster_map_view.h"
#include "presentation/widgets/read_view.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// A black symbol on a white circle floating over the map.
QToolButton* roundButton(const QString& tag, const QString& symbol, const QString& tip) {
  ui::IconButtonStyle style = ui::iconButtons::round(18, 40);
  style.fill = theme::surface;
  style.iconColor = theme::palette::black;
  style.hoverFill = theme::palette::grey100;
  QToolButton* b = ui::iconButton(symbol, style, tip);
  b->setObjectName(tag);
  ui::castShadow(b, 8, 2, 70);
  return b;
}

// The wide yellow button under the map.
ui::ButtonStyle selectStyle() {
  ui::ButtonStyle style = flatButton(theme::brand, 10, theme::type::title, QFont::DemiBold);
  style.minHeight = 50;
  style.disabledFill = theme::palette::grey600;
  return style;
}

// The map with its buttons over the lower right corner.
class MapWithButtons : public QWidget {
 public:
  // The map is parented before the buttons because later siblings stack above earlier ones; the
  // other way round the map would cover them.
  MapWithButtons(RasterMapView* map, QList<QToolButton*> buttons) : map_(map), buttons_(std::move(buttons)) {
    map_->setParent(this);
    for (QToolButton* b : buttons_) b->setParent(this);
    // The three buttons' height with their margins: a low window keeps the button below it.
    setMinimumHeight(160);
  }

 protected:
  // Stacks the buttons upwards from the lower right corner, starting with the last in the list.
  // With buttons 40 high in a holder 400 high, the tops are at 344, 294 and 244; a hidden one
  // leaves no gap, so those above it slide down.
  void resizeEvent(QResizeEvent*) override {
    map_->setGeometry(rect());
    int bottom = height() - 16;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
      QToolButton* b = *it;
      if (b->isHidden()) continue;
      b->move(width() - 16 - b->width(), bottom - b->height());
      bottom -= b->height() + 10;
    }
  }

 public:
  // Showing or hiding a button doesn't resize the holder, so the stack has to be placed again by
  // hand. The null event is fine because resizeEvent never reads it.
  void relayout() { resizeEvent(nullptr); }

 private:
  RasterMapView* map_;
  QList<QToolButton*> buttons_;
};

}  // namespace

// The preferences are kept by reference, so they must outlive the page.
RestaurantPickLocationWindowsPage::RestaurantPickLocationWindowsPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : RestaurantPickLocationWindowsPage(prefs, std::make_shared<RestaurantLocationProvider>(), parent) {}

RestaurantPickLocationWindowsPage::RestaurantPickLocationWindowsPage(
    UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantLocationProvider> provider, QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(std::move(provider)) {
  setObjectName(QStringLiteral("restaurantpicklocationwindows"));
  QVBoxLayout* column = ui::pageColumn(this);
  column->addWidget(pageBar());
  read_ = new ReadView(QStringLiteral("Error al consultar los ubicación del comercio"));
  column->addWidget(read_, 1);

  // Read once, when the page opens; every later build shows the same answer.
  const std::shared_ptr<RestaurantLocationProvider> locations = provider_;
  read_->read<RestaurantLocationModel>(locations->getRestaurantLocation(prefs_.getRestaurantId()),
                                       [this](const RestaurantLocationModel& location) { showLocation(location); });
}

void RestaurantPickLocationWindowsPage::showLocation(const RestaurantLocationModel& location) {
  debugPrint(QStringLiteral("RestaurantLocationModel(restaurant_id: %1, lat: %2, long: %3)")
                 .arg(location.restaurantId)
                 .arg(GeolocationService::shortestDecimal(location.lat), GeolocationService::shortestDecimal(location.lng)));
  // Set before createBody, whose closing updateButtons returns early without a location and would
  // leave the reset button and the select button in their initial state.
  location_ = location;
  read_->setContent(createBody(location));
  // The marker once the map has its size.
  Navigator::afterNextFrame(this, [this] { placeFirstMarker(); });
}

QWidget* RestaurantPickLocationWindowsPage::createBody(const RestaurantLocationModel& location) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("picker"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(theme::space::l, theme::space::xs, theme::space::l, theme::space::l);
  column->setSpacing(theme::space::s);
  column->addWidget(
      ui::label(QStringLiteral("Ubicación"), ui::text::title().sized(theme::type::display), Qt::AlignCenter, true));
  QLabel* help = ui::label(QStringLiteral("Aquí podrás cambiar la ubicación de tu negocio, asegúrate de encontrarte en la "
                                          "ubicación real para poder registrarlo correctamente ó mueve el mapa y mantén "
                                          "presionado para marcar la ubicación exacta."),
                           ui::text::secondary(), Qt::AlignJustify, true);
  column->addWidget(help);

  map_ = new RasterMapView;
  map_->setZoomLimits(3, 20);
  map_->setBackground(theme::palette::grey200);
  // A point already chosen wins over the registered one, so building the body again doesn't throw
  // the choice away.
  const LatLng start = selected_.value_or(LatLng{location.lat, location.lng});
  map_->move(start, kZoom);
  connect(map_, &RasterMapView::longPressed, this, [this](const LatLng& p) { addMarker(p.lat, p.lng); });

  current_ = roundButton(QStringLiteral("current_location"), QStringLiteral("bullseye"), QStringLiteral("Mi ubicación"));
  reset_ = roundButton(QStringLiteral("reset_location"), QStringLiteral("arrow-counterclockwise"),
                       QStringLiteral("Volver a la ubicación registrada"));
  store_ = roundButton(QStringLiteral("store_location"), QStringLiteral("arrow-clockwise"),
                       QStringLiteral("Centrar en la ubicación"));
  connect(current_, &QToolButton::clicked, this,
          [this] { async::fireAndForget(currentLocation(), QStringLiteral("getMyLatLong")); });
  connect(reset_, &QToolButton::clicked, this, &RestaurantPickLocationWindowsPage::resetLocation);
  connect(store_, &QToolButton::clicked, this, &RestaurantPickLocationWindowsPage::storeLocation);
  // The list order is the order on screen from top to bottom. Reset sits in the middle, so when it
  // is hidden the device position button moves down into its place.
  auto* holder = new MapWithButtons(map_, {current_, reset_, store_});
  holder->setObjectName(QStringLiteral("mapHolder"));
  column->addWidget(holder, 1);

  select_ = ui::button(QStringLiteral("Seleccionar ubicación"), selectStyle());
  select_->setObjectName(QStringLiteral("seleccionarUbicacion"));
  connect(select_, &QPushButton::clicked, this,
          [this] { async::fireAndForget(seleccionar(), QStringLiteral("setRestaurantLocation")); });
  column->addWidget(select_);
  updateButtons();
  return body;
}

// Draws the marker in a box of 170 by 130: the card from 4 to 52, the caret down to 60, and the
// pin from 82 to 130. The pin ends on the box's bottom edge at its centre, which must stay so for
// the Above anchor to put the tip on the point.
QPixmap RestaurantPickLocationWindowsPage::markerPicture() const {
  const QSize box(170, 130);
  const qreal ratio = qApp->devicePixelRatio();
  // Sized in device pixels but painted in logical ones: at a ratio of 2 the pixmap is 340 by 260,
  // while the coordinates below still run to 170 by 130.
  QPixmap out(box * ratio);
  out.setDevicePixelRatio(ratio);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);

  QFont bold = QApplication::font();
  bold.setPixelSize(13);
  bold.setBold(true);
  QFont small = QApplication::font();
  small.setPixelSize(11);
  const QString name = prefs_.getRestaurantName();
  // 170 - 24 = 146 is also the width of the rectangle the name is drawn in (the card's 162 less
  // 16). Change both together, or long names get clipped instead of elided.
  const QString shownName = QFontMetrics(small).elidedText(name, Qt::ElideRight, box.width() - 24);
  const QRectF card(4, 4, box.width() - 8, 48);
  // Soft shadow, then the white card, its caret and the pin whose tip is the point.
  p.setPen(Qt::NoPen);
  // Three stacked rectangles, widest first, with shades 6, 9 and 18 from the integer division;
  // their overlap makes the edge fade outwards.
  for (int i = 3; i >= 1; --i) {
    p.setBrush(theme::shade(18 / i));
    p.drawRoundedRect(card.translated(0, 2).adjusted(-i, -i / 2.0, i, i), 10, 10);
  }
  p.setBrush(theme::surface);
  p.drawRoundedRect(card, 10, 10);
  QPainterPath caret;
  caret.moveTo(box.width() / 2.0 - 7, card.bottom());
  caret.lineTo(box.width() / 2.0 + 7, card.bottom());
  caret.lineTo(box.width() / 2.0, card.bottom() + 8);
  caret.closeSubpath();
  p.fillPath(caret, theme::surface);
  p.setPen(theme::palette::black);
  p.setFont(bold);
  p.drawText(QRectF(card.left() + 8, card.top() + 6, card.width() - 16, 18), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Comercio"));
  p.setPen(theme::textMuted);
  p.setFont(small);
  p.drawText(QRectF(card.left() + 8, card.top() + 25, card.width() - 16, 16), Qt::AlignHCenter | Qt::AlignVCenter,
             shownName);
  // If the picture can't be loaded the image is null and nothing is drawn for it; the card and
  // caret still appear.
  const QImage pin(assetPath(QStringLiteral("lib/src/assets/marker_commerce.png")));
  p.drawImage(QRectF((box.width() - 48) / 2.0, box.height() - 48, 48, 48), pin);
  return out;
}

// Records the point even when there is no map yet. The camera stays where it is, so callers that
// want it centred move the map themselves.
void RestaurantPickLocationWindowsPage::addMarker(double latitude, double longitude) {
  selected_ = LatLng{latitude, longitude};
  if (map_)
    map_->setMarkers({RasterMapView::Marker{*selected_, markerPicture(), RasterMapView::Marker::Anchor::Above}});
  updateButtons();
}

void RestaurantPickLocationWindowsPage::updateButtons() {
  if (!reset_ || !location_) return;
  // Exact comparison works here because resetLocation hands the stored doubles back unchanged. Any
  // other point, however near, counts as moved and shows the reset button.
  const bool moved = selected_ && (selected_->lat != location_->lat || selected_->lng != location_->lng);
  reset_->setVisible(moved);
  // The cast relies on MapWithButtons having made itself the parent of its buttons; moving reset_
  // to another kind of parent would break it.
  if (auto* holder = static_cast<MapWithButtons*>(reset_->parentWidget())) holder->relayout();
  // Nothing to save until a point is chosen (the device's position may still be on its way).
  select_->setEnabled(selected_.has_value() && !saving_);
}

void RestaurantPickLocationWindowsPage::placeFirstMarker() {
  // A point chosen before this frame is kept, and a second call does nothing.
  if (firstMarkerDone_ || !location_ || selected_) return;
  firstMarkerDone_ = true;
  // Zero for both coordinates is taken as no registered location, so the device's position is
  // asked for instead; a zero in just one of them is a normal point.
  if (location_->lat == 0 && location_->lng == 0) {
    async::fireAndForget(currentLocation(), QStringLiteral("getMyLatLong"));
    return;
  }
  addMarker(location_->lat, location_->lng);  // the camera is already there
}

// The page may be closed while the position is awaited, hence the guarded pointer. Nothing changes
// until the position arrives; then the marker and the camera both go there.
QCoro::Task<> RestaurantPickLocationWindowsPage::currentLocation() {
  QPointer<RestaurantPickLocationWindowsPage> self(this);
  const DevicePosition position = co_await GeolocationService::getMyLatLong();
  if (!self) co_return;
  self->addMarker(position.latitude, position.longitude);
  if (self->map_) self->map_->move({position.latitude, position.longitude}, kZoom);
}

// The registered point becomes the chosen one, so updateButtons hides the reset button again while
// saving stays possible.
void RestaurantPickLocationWindowsPage::resetLocation() {
  if (!location_ || !map_) return;
  map_->move({location_->lat, location_->lng}, kZoom);
  addMarker(location_->lat, location_->lng);
}

// Moves just the camera, to the chosen point or else the registered one; the choice itself is
// unchanged.
void RestaurantPickLocationWindowsPage::storeLocation() {
  if (!location_ || !map_) return;
  map_->move(selected_.value_or(LatLng{location_->lat, location_->lng}), kZoom);
}

// Sends the chosen point and closes the page on success. Without a point, or while an earlier save
// is running, it does nothing, so a double click sends one request.
QCoro::Task<> RestaurantPickLocationWindowsPage::seleccionar() {
  if (!selected_ || saving_) co_return;
  QPointer<RestaurantPickLocationWindowsPage> self(this);
  // Copied because the choice can change during the wait: the preferences must get the same point
  // the backend got.
  const LatLng point = *selected_;
  waitDialog_ = ui::showWait(this, QStringLiteral("Un momento por favor..."));
  saving_ = true;
  updateButtons();
  UserPreferencesRepositoryImpl& store = prefs_;
  // This copy lives in the coroutine, so the provider outlasts a page closed in the middle of the
  // request.
  const std::shared_ptr<RestaurantLocationProvider> provider = provider_;
  // Stays empty when the call throws, which tells a broken request apart from an answer that
  // reports a failure; each gets its own alert.
  std::optional<ApiResult<RestaurantLocationModel>> answer;
  try {
    answer.emplace(co_await provider->setRestaurantLocation(store.getCityName(), store.getRestaurantId(), point.lat,
                                                             point.lng));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  // Must come before any member is used. The wait dialog is then closed and the buttons are
  // restored for every outcome, ahead of the alerts, so the user can try again.
  if (!self) co_return;
  self->saving_ = false;
  self->waitDialog_.close();
  self->updateButtons();
  if (!answer) {
    muestraAlerta(self, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("No se pudo guardar la ubicación. Revisa tu conexión a internet e intenta de nuevo."));
    co_return;
  }
  if (answer->isFailure()) {
    // The backend kept its old position: this computer keeps it too, and the page stays.
    muestraAlerta(self, QStringLiteral("IMPORTANTE"), answer->failure());
    co_return;
  }
  // Stored as text in shortest decimal form. The page closes without waiting for either write.
  async::fireAndForget(store.setLatitud(GeolocationService::shortestDecimal(point.lat)), QStringLiteral("latitud"));
  async::fireAndForget(store.setLongitud(GeolocationService::shortestDecimal(point.lng)), QStringLiteral("longitud"));
  Navigator::closeRouteOf(self);
}

RestaurantPickLocationPage::RestaurantPickLocationPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : RestaurantPickLocationWindowsPage(prefs, parent) {
  // Runs after the base constructor and replaces the object name set there; the behaviour is
  // otherwise the same.
  setObjectName(QStringLiteral("restaurantpicklocation"));
}
