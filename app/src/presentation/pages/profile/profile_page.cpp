/*
 * Shows the restaurant's stored data, three figures read from the backend and a list of options
 * that open other pages or dialogs. buildBody makes one of two arrangements, depending on whether
 * the page is wider than 600 px, and a resize across that limit replaces the whole body. The
 * builders leave pointers to the widgets that carry data; fillData writes the preferences through
 * them, hides what the role or the GPS flag rules out and starts the read of the figures. Logout
 * and account deletion run as coroutines that lead to the login route on success.
 */
#include "presentation/pages/profile/profile_page.h"

#include "core/app_info.h"
#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/fitting_label.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/launchers.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace profile_ui;

namespace {

const QColor& kDarkRed = theme::palette::red900;

// Serves both as the text before the number and as the key by which the option is recognised, so
// comparisons must use the option's bare label or allow for the number after it.
const QLatin1String kCallCenter("CALL CENTER: ");

// A refusal closes the dialog and is told over the profile (an alert over a dialog left open
// behind it reads as two questions); a success leaves for "login" alone.
QCoro::Task<> logoutFrom(QWidget* context, QWidget* profile, std::shared_ptr<RestaurantUserProvider> provider,
                         qint64 restaurantId) {
  // `context` is the dialog's panel and `profile` the page under it. Either can be destroyed while
  // the request runs, so after the wait both are reached through guarded pointers.
  QPointer<QWidget> page(context);
  QPointer<QWidget> owner(profile);
  // No answer is told as a refusal is: the restaurant may still be open.
  auto failed = failureOf(provider->logout(restaurantId));
  // An empty value means success; otherwise it holds the text to show.
  const std::optional<QString> cause = co_await failed;
  if (cause) {
    // The dialog is closed first, so that the alert does not land on top of it. If the profile is
    // gone the alert falls back on the panel, and if both are gone nothing is shown.
    if (page) Navigator::closeRouteOf(page);
    if (QWidget* over = owner ? owner.data() : page.data()) muestraAlerta(over, QStringLiteral("Importante"), *cause);
    co_return;
  }
  // A dialog that has gone in the meantime does not keep a completed logout from reaching the
  // login page: the root navigator takes over.
  if (Navigator* navigator = page ? Navigator::of(page) : Navigator::root())
    navigator->pushNamedAndRemoveUntil(QStringLiteral("login"));
}

// The profile's own avatar: the dashboard's, without opening the profile again.
class ProfilePicture : public ProfileAvatar {
 public:
  explicit ProfilePicture(UserPreferencesRepositoryImpl& prefs) : ProfileAvatar(prefs, 60) {
    setObjectName(QStringLiteral("profilePicture"));
    setCursor(Qt::ArrowCursor);
  }

 protected:
  // The empty body drops the base class's reaction to a click, and the arrow cursor set above
  // stops the picture from looking clickable.
  void mouseReleaseEvent(QMouseEvent*) override {}
};

// The flag of Mexico, drawn: the emoji has no glyph in most desktop fonts.
class MexicoFlag : public QWidget {
 public:
  MexicoFlag() {
    setObjectName(QStringLiteral("flag"));
    setFixedSize(42, 24);
    setAccessibleName(QStringLiteral("🇲🇽"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Three equal stripes: the fixed 42 px give 14 each.
    const qreal w = width() / 3.0;
    p.fillRect(QRectF(0, 0, w, height()), theme::palette::flagGreen);
    p.fillRect(QRectF(w, 0, w, height()), theme::palette::white);
    p.fillRect(QRectF(2 * w, 0, w, height()), theme::palette::flagRed);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::palette::flagBrown);
    p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), 3.2, 3.2);
    p.setPen(QPen(theme::shade(40), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset puts the 1 px outline on pixel centres. On the bare rectangle an
    // antialiased line would straddle two pixels and blur, with part of it outside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QLabel* iconLabel(const QString& symbol, int size, const QColor& color) {
  auto* l = new QLabel;
  l->setPixmap(symbolIcon(symbol, size, color));
  l->setFixedSize(size, size);
  return l;
}

// Labels that fit their text to their width take it through their own setter.
void showText(QLabel* label, const QString& text) {
  // QLabel::setText is not virtual, so a call through the base pointer would not reach the
  // subclass. The real type has to be found first.
  if (auto* clamped = dynamic_cast<ElidedLabel*>(label))
    clamped->setFullText(text);
  else if (auto* fitting = dynamic_cast<FittingLabel*>(label))
    fitting->setFullText(text);
  else
    label->setText(text);
}

// Lays the indicators side by side where the column has room for them, else one above the
// other. It decides from the scrolling column's viewport, whose width the indicators' own
// minimum does not change.
class IndicatorsFitter : public QObject {
 public:
  // The row must already belong to a widget, which becomes this object's parent. The fitter
  // therefore goes away together with the row it points to, and row_ needs no guard. The viewport
  // belongs to the scroll area instead, so it is held by a guarded pointer.
  IndicatorsFitter(QWidget* viewport, QBoxLayout* row, int margins)
      : QObject(row->parentWidget()), viewport_(viewport), row_(row), margins_(margins) {
    viewport->installEventFilter(this);
  }
  void fit() {
    if (!viewport_) return;
    // Adds up the row's side margins, each block's natural width and the gaps between blocks.
    // Three blocks of 100 with gaps of 8 need 316: a viewport of 360 less margins of 40 leaves
    // 320, so they stay side by side, while one of 350 leaves 310 and they are stacked.
    int needs = row_->contentsMargins().left() + row_->contentsMargins().right();
    for (int i = 0; i < row_->count(); ++i)
      if (QWidget* w = row_->itemAt(i)->widget()) needs += w->sizeHint().width() + (i ? row_->spacing() : 0);
    const auto direction =
        viewport_->width() - margins_ < needs ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (row_->direction() != direction) row_->setDirection(direction);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) fit();
    // False lets the viewport go on to handle its own resize.
    return false;
  }

 private:
  QPointer<QWidget> viewport_;
  QBoxLayout* row_;
  int margins_;
};

// A bold caption with its icon over the stored value.
QWidget* dataBlock(const QString& icon, const QString& caption, QPointer<QLabel>* value, Qt::Alignment align) {
  // The value label starts empty and is handed out through `value`, so that fillData can write to
  // it later. The pointer is guarded because the label dies with its body when the page is
  // rebuilt.
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::xxs);
  auto* captionRow = new QHBoxLayout;
  captionRow->setSpacing(theme::space::sm);
  // Together with the stretch at the end this centres icon and caption; without it the trailing
  // stretch alone pushes them to the left.
  if (align & Qt::AlignHCenter) captionRow->addStretch(1);
  captionRow->addWidget(iconLabel(icon, 16, theme::accent));
  QLabel* captionLabel =
      ui::label(caption, {12, QFont::Bold, theme::textStrong}, Qt::AlignLeft | Qt::AlignVCenter, true);
  captionLabel->setWordWrap(false);
  captionRow->addWidget(captionLabel);
  captionRow->addStretch(1);
  column->addLayout(captionRow);
  // Beside the 300 px column a long name or e-mail wraps, a word too long for the width
  // inside it; past four lines it ends in an ellipsis, the whole text in its tooltip.
  auto* v = new ElidedLabel(QString(), 4);
  v->setBreaksLongWords(true);  // an e-mail address is one long word
  QFont f = v->font();
  f.setPixelSize(15);
  v->setFont(f);
  ui::setLook(v, ui::looks::textColour(theme::palette::black));
  v->setAlignment(align | Qt::AlignVCenter);
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(v);
  *value = v;
  return block;
}

}  // namespace

// The services for the constructor that is given none. The one user provider serves the figures,
// the logout and the account deletion.
ProfilePage::Services ProfilePage::Services::real() {
  return Services{std::make_shared<RestaurantUserProvider>(), TimingPage::Services::real()};
}

ProfilePage::ProfilePage(UserPreferencesRepositoryImpl& prefs, QWidget* parent) : ProfilePage(prefs, Services::real(), parent) {}

ProfilePage::ProfilePage(UserPreferencesRepositoryImpl& prefs, Services services, QWidget* parent)
    : QWidget(parent), prefs_(prefs), services_(std::move(services)) {
  setObjectName(QStringLiteral("ProfilePage"));
  // The holder stays for the page's whole life and buildBody swaps the body inside it, so the
  // frame, the back button and the bottom bar are built once.
  holder_ = new QWidget;
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Square)),
                       .centreTitle = true,
                       .body = holder_,
                       .bottomBar = new NavigationBarPage(prefs_)});
  // Must come before buildBody, which reads it. The width at this point may not be the final one;
  // the first resize across the limit corrects the choice.
  landscape_ = width() > 600;
  buildBody();
  onSettledResize(this, [this] { refresh(); });
}

ProfilePage::~ProfilePage() = default;

ReadView* ProfilePage::indicators() const { return indicators_.data(); }

// A page of exactly 600 px is still narrow and 601 px is not. The body is rebuilt when the limit
// is crossed and not on other resizes: going from 700 to 900 keeps the widgets.
void ProfilePage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const bool landscape = width() > 600;
  if (landscape != landscape_) {
    landscape_ = landscape;
    buildBody();
  }
}

// The first show reads nothing, since the constructor's build has already filled the data and
// started the read.
void ProfilePage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Shown again after a page above it closed: what that page changed is read again.
  if (shownOnce_) refresh();
  shownOnce_ = true;
}

void ProfilePage::buildBody() {
  // Deletion is deferred, so a handler of the old widgets that is still running can finish. The
  // list of rows is emptied at once instead, which keeps fillData and tapOption away from the old
  // rows in the meantime.
  if (body_) body_->deleteLater();
  optionRows_.clear();
  QWidget* body = nullptr;
  if (landscape_) {
    body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget;
    // This column keeps its 300 px and does not scroll; the one on the right takes the remaining
    // width and scrolls by itself.
    left->setFixedWidth(300);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->addStretch(1);
    leftColumn->addWidget(crearImagenPerfil(), 0, Qt::AlignHCenter);
    leftColumn->addSpacing(18);
    leftColumn->addWidget(crearBotonLogout(), 0, Qt::AlignHCenter);
    leftColumn->addStretch(1);
    row->addWidget(left);

    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(theme::space::s, theme::space::l, theme::space::xxl, theme::space::xl);
    column->setSpacing(theme::space::m);
    column->addWidget(crearDatosPerfil(true));
    column->addWidget(divider());
    column->addWidget(crearIndicadores());
    column->addWidget(crearOpcionesPerfil());
    column->addStretch(1);
    row->addWidget(whiteScroll(right, QStringLiteral("profileScroll")), 1);
  } else {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(theme::space::l, theme::space::m, theme::space::l, theme::space::xl);
    column->setSpacing(theme::space::m);
    column->addWidget(crearImagenPerfil(), 0, Qt::AlignHCenter);
    column->addWidget(crearBotonLogout(), 0, Qt::AlignHCenter);
    column->addWidget(crearDatosPerfil(false));
    column->addWidget(divider());
    column->addWidget(crearIndicadores());
    column->addWidget(crearOpcionesPerfil());
    column->addStretch(1);
    body = whiteScroll(content, QStringLiteral("profileScroll"));
  }
  body->setObjectName(landscape_ ? QStringLiteral("landscapeLayout") : QStringLiteral("narrowLayout"));
  holder_->layout()->addWidget(body);
  body_ = body;
  if (auto* scroll = body->findChild<QScrollArea*>(QStringLiteral("profileScroll")); scroll && indicatorsRow_)
    indicatorsFitter_ = new IndicatorsFitter(scroll->viewport(), indicatorsRow_, landscape_ ? 40 : 32);
  // Has to come last: it writes through the pointers that the builders above have just set.
  fillData();
}

QWidget* ProfilePage::crearImagenPerfil() {
  auto* box = new QWidget;
  box->setFixedSize(124, 124);
  auto* picture = new ProfilePicture(prefs_);
  picture->setParent(box);
  picture->move(2, 2);
  auto* badge = new ui::TapArea(box);
  badge->setObjectName(QStringLiteral("editBadge"));
  badge->setToolTip(QStringLiteral("Cambiar logo y banner"));
  badge->setFixedSize(34, 34);
  // Placed by hand because the badge overlaps the picture, which a layout would not do. The 34 px
  // badge starts at 88 and ends at 122, leaving 2 px to the box's right and bottom edges, the same
  // offset as the picture has at the top left.
  badge->move(124 - 36, 124 - 36);
  auto* badgeLayout = new QVBoxLayout(badge);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  auto* disc = new ui::RoundedPanel(17, theme::accent);
  auto* discLayout = new QVBoxLayout(disc);
  discLayout->setContentsMargins(0, 0, 0, 0);
  discLayout->addWidget(iconLabel(QStringLiteral("pencil-fill"), 15, theme::surface), 0, Qt::AlignCenter);
  // The disc covers the whole badge, so mouse events have to pass through it to reach the tap area
  // beneath.
  disc->setAttribute(Qt::WA_TransparentForMouseEvents);
  badgeLayout->addWidget(disc);
  connect(badge, &ui::TapArea::clicked, this, [this] { open(QStringLiteral("restaurantpickimage")); });
  // Kept so that fillData can hide the badge from a user with a subrole.
  editBadge_ = badge;
  return box;
}

QWidget* ProfilePage::crearBotonLogout() {
  QPushButton* button = solidButton(QStringLiteral("     CERRAR SESIÓN     "), kDarkRed, 200, 6);
  button->setObjectName(QStringLiteral("cerrarSesion"));
  connect(button, &QPushButton::clicked, this, &ProfilePage::askLogout);
  return button;
}

QWidget* ProfilePage::crearDatosPerfil(bool landscape) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("datosPerfil"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::m);
  const Qt::Alignment align = landscape ? Qt::AlignLeft : Qt::AlignHCenter;
  column->addWidget(dataBlock(QStringLiteral("person"), QStringLiteral("NOMBRE DEL COMERCIO:"), &name_, align));
  QWidget* phone = dataBlock(QStringLiteral("telephone"), QStringLiteral("TELEFONO:"), &phone_, align);
  QWidget* email = dataBlock(QStringLiteral("envelope"), QStringLiteral("CORREO:"), &email_, align);
  if (landscape) {
    auto* row = new QHBoxLayout;
    row->setSpacing(theme::space::xl);
    // Equal stretches give each block half of the row, and the top alignment keeps the two
    // captions level when one of the values wraps.
    row->addWidget(phone, 1, Qt::AlignTop);
    row->addWidget(email, 1, Qt::AlignTop);
    column->addLayout(row);
  } else {
    column->addWidget(phone);
    column->addWidget(email);
  }
  return block;
}

// Builds the three figures empty; the read started by fillData puts the numbers in. The row is
// kept in indicatorsRow_ for the fitter, which may turn it into a column.
QWidget* ProfilePage::crearIndicadores() {
  auto* content = new QWidget;
  auto* row = new QBoxLayout(QBoxLayout::LeftToRight, content);
  row->setContentsMargins(0, theme::space::xs, 0, theme::space::xs);
  row->setSpacing(theme::space::s);
  indicatorsRow_ = row;
  // Puts a caption over a value and adds the pair to the row. The same stretch for each block
  // shares the width out equally.
  auto block = [&](const QString& caption, QWidget* value) {
    auto* b = new QWidget;
    auto* column = new QVBoxLayout(b);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::space::xs);
    column->addWidget(ui::label(caption, {12, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
    column->addWidget(value, 0, Qt::AlignHCenter);
    row->addWidget(b, 1);
  };
  auto valueLabel = [] { return boldFigure(QString(), 26, 14, theme::accent); };

  auto* ratingTap = new ui::TapArea;
  ratingTap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // a plain area's, not a button's
  ratingTap->setObjectName(QStringLiteral("ratingIndicator"));
  ratingTap->setProperty("transitionTag", QStringLiteral("calif"));
  ratingTap->setToolTip(QStringLiteral("Ver tus calificaciones"));
  auto* ratingRow = new QHBoxLayout(ratingTap);
  ratingRow->setContentsMargins(theme::space::xs, 0, theme::space::xs, 0);
  ratingRow->setSpacing(theme::space::xs);
  rating_ = valueLabel();
  // The figure and the star let the mouse through, so a tap on either one counts as a tap on the
  // area around them.
  rating_->setAttribute(Qt::WA_TransparentForMouseEvents);
  ratingRow->addWidget(rating_);
  QLabel* star = iconLabel(QStringLiteral("star-fill"), 22, theme::accent);
  star->setAttribute(Qt::WA_TransparentForMouseEvents);
  ratingRow->addWidget(star);
  // The average is read at the moment of the tap, so the rating page gets the value of the last
  // answer rather than the one known when this was built.
  connect(ratingTap, &ui::TapArea::clicked, this, [this] { open(QStringLiteral("rating"), averageRating_); });
  block(QStringLiteral("CALIFICACIONES:"), ratingTap);
  trips_ = valueLabel();
  block(QStringLiteral("MIS VENTAS:"), trips_);
  income_ = valueLabel();
  block(QStringLiteral("INGRESOS:"), income_);

  auto* read = new ReadView(QStringLiteral("Error al consultar los indicadores"), content);
  read->setObjectName(QStringLiteral("indicators"));
  read->setMinimumHeight(70);
  indicators_ = read;
  return read;
}

// The order here is the order on screen. fillData reads each entry's mainOnly and needsGps to
// decide whether its row shows. The labels double as keys: tapOption stops at the first visible
// match, so a second visible entry with the same label would be out of its reach. The actions
// capture the page and must not outlive it.
QList<ProfilePage::Option> ProfilePage::options() {
  return {
      {QStringLiteral("UBICACIÓN DEL COMERCIO"), QStringLiteral("geo-alt-fill"), true, true,
       [this] { open(QStringLiteral("restaurantpicklocationwindows")); }},
      {QStringLiteral("UBICACIONES FRECUENTES"), QStringLiteral("pin-map"), false, true,
       [this] { open(QStringLiteral("address")); }},
      {QStringLiteral("BALANCE"), QStringLiteral("bar-chart-line"), true, false,
       [this] { open(QStringLiteral("balancePayment")); }},
      {QStringLiteral("INFORMACION DE PAGO"), QStringLiteral("credit-card"), true, false,
       [this] { open(QStringLiteral("PaymentInfoPage")); }},
      {QStringLiteral("TIENDA"), QStringLiteral("bag"), true, false, [this] { open(QStringLiteral("StorePage")); }},
      {QStringLiteral("BENEFICIOS ZORP"), QStringLiteral("gift"), true, false,
       [this] { open(QStringLiteral("benefits")); }},
      {QStringLiteral("CUPONES"), QStringLiteral("tag"), true, false, [this] { open(QStringLiteral("coupons")); }},
      {QStringLiteral("CONFIGURAR MENÚ"), QStringLiteral("list-ul"), true, false,
       [this] { open(QStringLiteral("menus")); }},
      {QStringLiteral("CONFIGURAR HORARIO"), QStringLiteral("clock"), false, false,
       [this] {
         // Pushed as a page of its own, not through the route table.
         if (Navigator* nav = Navigator::of(this)) nav->push(new TimingPage(prefs_, services_.timing));
       }},
      {QStringLiteral("TIPS"), QStringLiteral("lightbulb"), true, false, [this] { open(QStringLiteral("TipsPage")); }},
      {QStringLiteral("CAMBIAR CONTRASEÑA"), QStringLiteral("lock"), true, false,
       [this] { open(QStringLiteral("changepass")); }},
      {kCallCenter, QStringLiteral("telephone"), false, false,
       [this] { async::fireAndForget(launchPhoneCall(prefs_.getCallCenter()), QStringLiteral("launchPhoneCall")); }},
      {QStringLiteral("TÉRMINOS Y CONDICIONES DE USO"), QStringLiteral("file-earmark-text"), false, false,
       [this] { open(QStringLiteral("legals")); }},
      {QStringLiteral("AVISO DE PRIVACIDAD"), QStringLiteral("file-earmark-text"), false, false,
       [this] { open(QStringLiteral("privacy")); }},
      {QStringLiteral("ACERCA DE"), QStringLiteral("info-circle"), false, false, [this] { showAbout(); }},
      {QStringLiteral("ELIMINAR CUENTA"), QStringLiteral("trash"), true, false, [this] { askDeleteAccount(); }},
  };
}

// Each option gets a row, whatever the role, and fillData hides those that do not apply. A change
// of role or of the GPS flag thus needs a refresh and no rebuild.
QWidget* ProfilePage::crearOpcionesPerfil() {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("opciones"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Without the indicators above, the divider over the data is the only one.
  optionsDivider_ = divider();
  column->addWidget(optionsDivider_);
  column->addSpacing(theme::space::ms);
  column->addWidget(
      ui::label(QStringLiteral("OPCIONES"), {16, QFont::Bold, theme::palette::black}, Qt::AlignLeft, true));
  auto* bar = new QWidget;
  bar->setFixedSize(40, 3);
  ui::setLook(bar, ui::looks::handle(theme::accent, theme::radius::hair));
  column->addSpacing(theme::space::xs);
  column->addWidget(bar);
  column->addSpacing(theme::space::s);
  for (const Option& option : options()) {
    auto* row = new ui::TapArea;
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // narrows with the column
    row->setObjectName(QStringLiteral("option"));
    const QString shown = shownLabel(option.label);
    row->setAccessibleName(shown);
    row->setHoverColor(theme::palette::grey100);
    row->setMinimumHeight(48);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(theme::space::s, theme::space::sm, theme::space::s, theme::space::sm);
    line->setSpacing(theme::space::ml);
    line->addWidget(iconLabel(option.icon, 22, theme::textStrong));
    QLabel* text = ui::label(shown, {14, QFont::Bold, theme::text}, Qt::AlignLeft | Qt::AlignVCenter, true);
    text->setObjectName(QStringLiteral("optionLabel"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(text, 1);
    line->addWidget(iconLabel(QStringLiteral("chevron-right"), 16, theme::textHint));
    // Kept apart from the other labels because its text ends in a stored number, which fillData
    // renews.
    if (option.label == kCallCenter) callCenter_ = text;
    // The action is copied because `option` refers into a temporary list that is gone once the
    // loop ends.
    auto tap = option.tap;
    connect(row, &ui::TapArea::clicked, this, [tap] { tap(); });
    column->addWidget(row);
    // The option is stored beside its row, so fillData, optionLabels and tapOption can match the
    // two without searching the widgets.
    optionRows_.append({option, QPointer<QWidget>(row)});
  }
  return block;
}

// Writes the stored data into whichever widgets the current body has; each pointer is tested, so a
// missing one is passed over. It can run again at any time after a build, and for a main user each
// run starts a new read of the figures.
void ProfilePage::fillData() {
  auto& p = prefs_;
  // An empty subrole stands for the main user. Any other value hides the logo badge, the figures,
  // the divider over the options and the rows marked mainOnly.
  const bool main = p.getSubrole().isEmpty();
  const bool gps = p.getGPSAllowed();
  if (name_) showText(name_, p.getRestaurantName());
  if (phone_) showText(phone_, p.getRestaurantPhone());
  if (email_) showText(email_, p.getRestaurantEmail());
  if (callCenter_) callCenter_->setText(shownLabel(kCallCenter));
  if (editBadge_) editBadge_->setVisible(main);
  for (auto& [option, row] : optionRows_) {
    if (!row) continue;
    // Each flag can rule a row out on its own. With an empty subrole and GPS not allowed, a row
    // that has both flags is hidden, while one with mainOnly alone stays.
    row->setVisible((main || !option.mainOnly) && (gps || !option.needsGps));
  }
  if (indicators_) indicators_->setVisible(main);
  if (optionsDivider_) optionsDivider_->setVisible(main);
  // The figures are hidden from a subrole, so no request is made for them.
  if (!main || !indicators_) return;
  auto provider = services_.user;
  QPointer<ProfilePage> self(this);
  indicators_->read<RestaurantIndicatorsModel>(provider->getProfileIndicators(p.getRestaurantId()),
                                               [self](const RestaurantIndicatorsModel& m) {
                                                 // The answer may come after the page has gone. The
                                                 // labels are looked up through the page at that
                                                 // moment instead of being captured, so none of them
                                                 // can be left over from a body already deleted.
                                                 if (!self) return;
                                                 self->averageRating_ = m.averagerating;
                                                 if (self->rating_) showText(self->rating_, m.averagerating);
                                                 if (self->trips_) showText(self->trips_, m.totaltrips);
                                                 if (self->income_)
                                                   showText(self->income_, QStringLiteral("$") + m.totalincome);
                                                 // New figures change the blocks' widths without
                                                 // resizing the viewport, and the fitter's event
                                                 // filter reacts to a resize alone. It therefore has
                                                 // to be asked here: a long income may need the
                                                 // stacked form where the empty label did not.
                                                 if (self->indicatorsFitter_)
                                                   static_cast<IndicatorsFitter*>(self->indicatorsFitter_.data())->fit();
                                               });
}

void ProfilePage::refresh() { fillData(); }

QString ProfilePage::shownLabel(const QString& label) const {
  // The call center's option is shown with the number stored at the time.
  return label == kCallCenter ? label + prefs_.getCallCenter() : label;
}

// Tests isHidden, the row's own flag. isVisible would also be false for each row while the page
// itself is not on screen, and the list would come out empty.
QStringList ProfilePage::optionLabels() const {
  QStringList labels;
  for (const auto& [option, row] : optionRows_)
    if (row && !row->isHidden()) labels << shownLabel(option.label);
  return labels;
}

// Clicks the first row that matches and is not hidden; an unknown label or a hidden row has no
// effect. The call center's row is matched by its prefix, because its shown label ends in the
// number: both the bare key and "CALL CENTER: 123" find it, whatever number is stored.
void ProfilePage::tapOption(const QString& label) {
  for (const auto& [option, row] : optionRows_)
    if (row && !row->isHidden() &&
        (option.label == label || (option.label == kCallCenter && label.startsWith(kCallCenter)))) {
      // The cast holds because crearOpcionesPerfil puts nothing but TapArea rows into the list.
      static_cast<ui::TapArea*>(row.data())->click();
      return;
    }
}

// Has no effect while the page is in no navigator.
void ProfilePage::open(const QString& route, const QVariant& argument) {
  if (Navigator* nav = Navigator::of(this)) nav->pushNamed(route, argument);
}

// Asks first: the request starts from the dialog's confirm button, and closing the dialog without
// it leaves the session as it is.
void ProfilePage::askLogout() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  QWidget* panel = dialogPanel(QStringLiteral("Cerrar sesión"),
                               QStringLiteral("Se cerrará tu sesión actual. Podrás iniciar sesión nuevamente cuando lo "
                                              "necesites.\n\n¿Estás seguro de que deseas continuar?"));
  panel->setObjectName(QStringLiteral("logoutDialog"));
  QPushButton* confirm = addConfirmRow(panel, QStringLiteral("Cerrar sesión"), theme::brand, theme::surface,
                                       QStringLiteral("confirmarCerrarSesion"));
  auto provider = services_.user;
  // The panel is the connection's context, so the handler goes away with the dialog. The
  // restaurant's id is read when the button is pressed, not when the dialog opens.
  connect(confirm, &QPushButton::clicked, panel, [this, panel, provider, &prefs = prefs_] {
    // The dialog stays while the restaurant is switched closed.
    async::fireAndForget(logoutFrom(panel, this, provider, prefs.getRestaurantId()), QStringLiteral("logout"));
  });
  nav->showDialog(panel, true, QStringLiteral("logoutDialog"));
}

void ProfilePage::showAbout() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  auto* panel = new ui::RoundedPanel(theme::radius::large);
  panel->setObjectName(QStringLiteral("aboutDialog"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(28, theme::space::xl, 28, theme::space::xl);
  column->setSpacing(theme::space::ms);
  QPixmap logo(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  auto* logoLabel = new QLabel;
  logoLabel->setAlignment(Qt::AlignCenter);
  // A logo that cannot be loaded gives a null pixmap, and the label then stays empty.
  if (!logo.isNull()) {
    // The logo is scaled in device pixels, at no less than twice its size on screen. On a display
    // of ratio 1 it becomes 240 px wide; marking the scaled copy with ratio 2 makes it draw at
    // 120. Without that mark it would appear twice as large.
    const qreal dpr = std::max<qreal>(2.0, devicePixelRatioF());
    QPixmap scaled = logo.scaledToWidth(int(120 * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    logoLabel->setPixmap(scaled);
  }
  column->addWidget(logoLabel);
  column->addWidget(ui::label(QStringLiteral("Comercio Zorp Raduvere"), {18, QFont::Bold, theme::palette::black},
                              Qt::AlignCenter, true));
  column->addWidget(ui::label(QStringLiteral("Zorp Raduvere conecta a los comercios de tu ciudad con sus clientes y "
                                             "repartidores. Desde aquí recibes tus pedidos, administras tu menú y "
                                             "haces crecer tu negocio."),
                              {13, QFont::Normal, theme::textStrong}, Qt::AlignCenter, true));
  QLabel* version = ui::label(QStringLiteral("Versión ") + AppInfo::version(),
                              {13, QFont::DemiBold, theme::palette::black}, Qt::AlignCenter, true);
  version->setObjectName(QStringLiteral("aboutVersion"));
  column->addWidget(version);
  column->addWidget(ui::label(QStringLiteral("Si tienes una idea, la podemos llevar a cabo. Contáctanos:"),
                              {13, QFont::Normal, theme::textStrong}, Qt::AlignCenter, true));
  // The label and the clipboard both take this one value, so what is copied is the address on
  // display.
  const QString email = AppConfig::instance().contactEmail();
  auto* emailTap = new ui::TapArea;
  emailTap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  emailTap->setObjectName(QStringLiteral("aboutEmail"));
  emailTap->setToolTip(QStringLiteral("Mantén presionado para copiar"));
  auto* emailRow = new QHBoxLayout(emailTap);
  emailRow->setContentsMargins(0, 0, 0, 0);
  QLabel* emailLabel = ui::label(email, {14, QFont::Normal, theme::palette::blue700}, Qt::AlignCenter, true);
  // The label lets the mouse through; the long press has to reach the tap area around it.
  emailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  emailRow->addWidget(emailLabel);
  // A long press copies the address; nothing confirms it, and a short tap does nothing.
  connect(emailTap, &ui::TapArea::longPressed, emailTap, [email] {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(email);
  });
  column->addWidget(emailTap);
  column->addWidget(new MexicoFlag, 0, Qt::AlignHCenter);
  column->addWidget(ui::label(QStringLiteral("Hecho en México por Zorp Raduvere."),
                              {12, QFont::Normal, theme::textMuted}, Qt::AlignCenter, true));
  column->addWidget(ui::label(QStringLiteral("© Zorp Raduvere. Todos los derechos reservados."),
                              {12, QFont::Normal, theme::textMuted}, Qt::AlignCenter, true));
  nav->showDialog(panel, true, QStringLiteral("aboutDialog"));
}

// Shows the question and leaves the work to deleteAccount. The handler closes the dialog before it
// starts the deletion, so the wait shown there does not share the screen with the question.
void ProfilePage::askDeleteAccount() {
  ui::ConfirmDialog dialog;
  dialog.title = QStringLiteral("Eliminar cuenta");
  dialog.message = QStringLiteral("Estás a punto de eliminar tu cuenta. Esta acción es irreversible: se eliminarán todos "
                                  "los datos de tu comercio y no podrás volver a acceder al sistema.\n\n¿Estás seguro "
                                  "de que deseas continuar?");
  dialog.confirmText = QStringLiteral("Eliminar cuenta");
  dialog.name = QStringLiteral("deleteDialog");
  dialog.cancelName = QStringLiteral("cancelar");
  dialog.confirmName = QStringLiteral("confirmarEliminar");
  // The page can go away while the question is open. A confirmation then closes the dialog and no
  // deletion starts.
  QPointer<ProfilePage> self(this);
  ui::showConfirmDialog(this, dialog, [self](QPointer<QWidget> shown) {
    Navigator::closeRouteOf(shown);
    if (self) async::fireAndForget(self->deleteAccount(), QStringLiteral("closeAccount"));
  });
}

QCoro::Task<> ProfilePage::deleteAccount() {
  QPointer<ProfilePage> self(this);
  // Fetched before the wait, because the page may be gone afterwards and could not be asked for
  // it. A closed account must still lead to the login page.
  QPointer<Navigator> nav(Navigator::of(this));
  OpenRoute wait = ui::showWait(this);
  auto provider = services_.user;
  bool closed = false;
  try {
    // The user's id is read before the coroutine suspends, so the page is not needed for it later.
    // An exception leaves `closed` false and is told to the user just as a refusal is.
    closed = co_await provider->closeAccount(prefs_.getUserId());
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("closeAccount: ") + QString::fromUtf8(e.what()));
  }
  // Reached after an answer and after a caught exception alike, so the wait is gone before the
  // login page or the alert appears.
  wait.close();
  if (closed) {
    // The session is gone only now that the backend has closed the account.
    if (nav) nav->pushNamedAndRemoveUntil(QStringLiteral("login"));
    co_return;
  }
  // Nothing has been removed on this path: the page stays as it was under the alert, and the user
  // can try again. If the page has gone, the failure is not shown.
  if (self)
    muestraAlerta(self, QStringLiteral("Importante"),
                  QStringLiteral("No se pudo eliminar tu cuenta. Revisa tu conexión a internet e inténtalo "
                                 "nuevamente."));
}
