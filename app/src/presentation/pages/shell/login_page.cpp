/*
 * Builds the login form, checks the acceptances, runs the request and hands over to the home page.
 * Edits and box changes are copied into members such as email_ and termsAccepted_, and ingresar
 * and login read those rather than the widgets. ingresar starts the login coroutine only when both
 * texts are accepted and no request is running. login ends in a message on the card or, from the
 * event loop, in home replacing this page. The logo is painted by the page itself behind a
 * transparent scroll area, so updateLayout has to keep the card below it on each resize.
 */
#include "presentation/pages/shell/login_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/shell/legals_page.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/icons.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
constexpr qreal kBox = 18;      // the check box's side
constexpr qreal kBoxRoom = 36;  // the box with its touch margin
constexpr int kTextSize = 13;
}  // namespace

// ---- AcceptanceRow ----------------------------------------------------------------------

AcceptanceRow::AcceptanceRow(const QString& label, bool value, QWidget* parent)
    : QWidget(parent), spans_(parse(label)), value_(value) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
  sp.setHeightForWidth(true);
  setSizePolicy(sp);
  // The text is painted and not held in child labels, so a screen reader learns it from this name:
  // the spans joined in order.
  QString accessible;
  for (const TextSpan& s : spans_) accessible += s.text;
  setAccessibleName(accessible);
}

// naturalSize measures and paintEvent draws with this font; if they differed, the scale and the
// tap areas would no longer match the painted text.
QFont AcceptanceRow::spanFont(bool bold) const {
  QFont f = font();
  f.setPixelSize(kTextSize);
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The unscaled size: 36 for the box, 4 of space, the widths of the spans and 2 spare at the end.
// Spans of 100, 120 and 38 give a width of 300.
QSizeF AcceptanceRow::naturalSize() const {
  qreal w = kBoxRoom + 4;
  for (const TextSpan& s : spans_) w += QFontMetricsF(spanFont(s.bold)).horizontalAdvance(s.text);
  return {w + 2, kBoxRoom};
}

// Shrinks but does not enlarge: a natural width of 300 gives 0.5 in 150 pixels and 1.0 in 400. The
// natural width is at least 42 even without text, so the division never meets zero.
double AcceptanceRow::scale() const { return std::min(1.0, width() / naturalSize().width()); }

QSize AcceptanceRow::sizeHint() const { return naturalSize().toSize(); }
// Kept small so that a layout may squeeze the row, which then scales down instead of forcing the
// form wider.
QSize AcceptanceRow::minimumSizeHint() const { return {60, 16}; }
// Uses the ratio of scale(), but for the width the layout proposes: 200 against a natural 300
// gives 36 * 200 / 300 = 24. The two must change together, or the drawing no longer fits its
// height.
int AcceptanceRow::heightForWidth(int w) const {
  return int(std::ceil(kBoxRoom * std::min(1.0, w / naturalSize().width())));
}

QRect AcceptanceRow::boxRect() const {
  const double s = scale();
  return QRectF(0, 0, kBoxRoom * s, kBoxRoom * s).toAlignedRect();
}

QRect AcceptanceRow::labelRect() const {
  const double s = scale();
  return QRectF(kBoxRoom * s, 0, (naturalSize().width() - kBoxRoom) * s, kBoxRoom * s).toAlignedRect();
}

// Setting the same value again emits nothing. The new value is stored before the signal, so a slot
// that calls value() reads the new state.
void AcceptanceRow::setValue(bool v) {
  if (v == value_) return;
  value_ = v;
  update();
  emit boxChanged(v);
}

void AcceptanceRow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  if (boxRect().contains(pos))
    setValue(!value_);
  else if (labelRect().contains(pos))
    emit labelTapped();
}

void AcceptanceRow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space) {
    setValue(!value_);
    return;
  }
  QWidget::keyPressEvent(e);
}

void AcceptanceRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double s = scale();
  // The shift comes before the scaling so that it counts in widget pixels; it centres the drawing
  // when the row is taller than its scaled content. What follows is drawn in unscaled units.
  p.translate(0, (height() - kBoxRoom * s) / 2);
  p.scale(s, s);
  if (hasFocus()) {
    p.setPen(Qt::NoPen);
    p.setBrush(theme::withAlpha(theme::brand, 40));
    p.drawEllipse(QRectF(0, 0, kBoxRoom, kBoxRoom).adjusted(2, 2, -2, -2));
  }
  const QRectF box((kBoxRoom - kBox) / 2, (kBoxRoom - kBox) / 2, kBox, kBox);
  paintCheckBox(p, box, value_);
  qreal x = kBoxRoom + 4;
  p.setPen(theme::brand);
  for (const TextSpan& span : spans_) {
    const QFont f = spanFont(span.bold);
    p.setFont(f);
    const QFontMetricsF fm(f);
    // Centres the text on the row: with ascent 12 and descent 4 the baseline is at 22, so the text
    // runs from 10 to 26 within the 36.
    p.drawText(QPointF(x, (kBoxRoom + fm.ascent() - fm.descent()) / 2), span.text);
    x += fm.horizontalAdvance(span.text);
  }
}

// ---- LoginPage ----------------------------------------------------------------------------

LoginPage::LoginPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent) : LoginPage(prefs, ShellServices::real(), parent) {}

LoginPage::LoginPage(UserPreferencesRepositoryImpl& prefs, ShellServices services, QWidget* parent)
    : QWidget(parent), prefs_(prefs), services_(std::move(services)), logo_(assetPath(QStringLiteral("lib/src/assets/logo.png"))) {
  setObjectName(QStringLiteral("LoginPage"));
  crearFondo();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The app bar: no title, no shadow.
  appBar_ = new QWidget(this);
  appBar_->setFixedHeight(56);
  column->addWidget(appBar_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("loginScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Transparent: the logo band behind shows through.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("loginContent"));
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, theme::space::xl);
  contentColumn->setSpacing(0);
  gap_ = new QWidget(content);
  contentColumn->addWidget(gap_);
  card_ = crearLogin();
  card_->setParent(content);
  contentColumn->addWidget(card_, 0, Qt::AlignHCenter);
  contentColumn->addStretch();
  scroll_->setWidget(content);
  scroll_->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget, which turns the content's background filling on; the content would
  // otherwise cover the logo.
  content->setAutoFillBackground(false);
  ui::setLook(scroll_, ui::looks::clearScroll(scroll_->objectName(), content->objectName()));
  column->addWidget(scroll_, 1);
  updateLayout();
}

void LoginPage::crearFondo() { ui::paintWhite(this); }

QRect LoginPage::logoRect() const {
  // The logo band: a fifth of the window's height across the top, the logo 200 wide in it.
  if (logo_.isNull()) return {};
  const int top = appBar_ ? appBar_->height() : 0;  // the app bar heads the column
  const QRect band(0, top, width(), height() / 5);
  // Fits the logo into 200 by the band's height with its proportions kept: a 400 x 100 image in a
  // band 120 high becomes 200 x 50.
  const QSize s = logo_.size().scaled(200, band.height(), Qt::KeepAspectRatio);
  return QRect(band.center() - QPoint(s.width() / 2, s.height() / 2), s);
}

void LoginPage::paintEvent(QPaintEvent*) {
  if (logo_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(logoRect(), logo_);
}

void LoginPage::resizeEvent(QResizeEvent*) { updateLayout(); }

void LoginPage::updateLayout() {
  int gap = isPortrait(this) ? 180 : (height() > 400 ? 120 : 50);
  // In a tall window the band, a fifth of the height, reaches below that gap: the card starts
  // under the logo, never over it.
  const QRect logo = logoRect();
  // With a square logo on a portrait page 1000 high, the band is 200 high and the logo ends 199
  // pixels below the app bar, so the gap becomes 199 plus theme::space::s instead of 180. bottom()
  // is the last row inside the rectangle, hence the 1 added.
  if (!logo.isEmpty()) {
    const int logoBottom = logo.bottom() + 1 - (appBar_ ? appBar_->height() : 0);  // from the scroll view's top
    gap = std::max(gap, logoBottom + theme::space::s);
  }
  gap_->setFixedHeight(gap);
  // Three quarters of the page but at least 200: a width of 1000 gives 750, and 240 gives 200
  // instead of 180. fitCard reads this width, so it is set first.
  card_->setFixedWidth(std::max(200, width() * 3 / 4));
  fitCard();
}

// setFixedWidth also sets minimumWidth, so the target width is known here before the layout has
// resized the card. Call this again after a change to the card's width or to the message.
void LoginPage::fitCard() {
  // The column gives a centred card the height its content needs at the column's width; the
  // card is narrower, and its wrapped message taller there: it asks for at least that height,
  // or it would clip its fields.
  card_->setMinimumHeight(card_->layout()->totalHeightForWidth(card_->minimumWidth()));
}

QWidget* LoginPage::crearLogin() {
  auto* card = new QWidget;
  card->setAttribute(Qt::WA_StyledBackground);
  ui::styleCard(card, QStringLiteral("loginCard"),
                {.radius = theme::radius::chip, .shadowBlur = 24, .shadowOffset = 4, .shadowAlpha = 50});

  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(28, 28, 28, theme::space::lx);
  col->setSpacing(0);
  col->addWidget(creaCampoCorreo());
  col->addSpacing(22);
  col->addWidget(creaCampoPassword());
  col->addSpacing(22);
  col->addWidget(crearAceptacion(QStringLiteral("Acepto *Términos y Condiciones* de uso"), &termsAccepted_,
                                 [] { return new LegalsPage; }, QStringLiteral("legals"), QStringLiteral("termsRow")));
  col->addSpacing(theme::space::xs);
  col->addWidget(crearAceptacion(QStringLiteral("Acepto que he leído el *Aviso de Privacidad*"), &privacyAccepted_,
                                 [] { return new PrivacyPolicyPage; }, QStringLiteral("privacy"),
                                 QStringLiteral("privacyRow")));
  col->addSpacing(22);
  col->addWidget(btnIngresar());
  col->addSpacing(theme::space::ml);
  messageLabel_ = ui::label(QString(), {theme::type::title, QFont::Bold, theme::error}, Qt::AlignCenter, true);
  messageLabel_->setParent(card);
  messageLabel_->setObjectName(QStringLiteral("loginMessage"));
  messageLabel_->setVisible(false);
  col->addWidget(messageLabel_);
  return card;
}

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  QLabel* label = ui::label(text, {theme::type::small, QFont::DemiBold, theme::palette::grey700});
  label->setParent(parent);
  QFont f = label->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  label->setFont(f);
  return label;
}

QLineEdit* field(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  ui::setFont(edit, {theme::type::title});
  edit->setMinimumHeight(38);
  ui::setLook(edit, ui::underlined({.padV = theme::space::xs, .padH = theme::space::xxs, .textColor = theme::text}));
  return edit;
}

}  // namespace

QWidget* LoginPage::creaCampoCorreo() {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(theme::space::xxs);
  col->addWidget(fieldLabel(QStringLiteral("CORREO"), box));
  emailField_ = field(box);
  emailField_->setObjectName(QStringLiteral("emailField"));
  emailField_->setPlaceholderText(QStringLiteral("restaurante@correo.com"));
  emailField_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  connect(emailField_, &QLineEdit::textChanged, this, [this](const QString& t) {
    email_ = t;
    clearMessage();
  });
  // The action key moves on to the password; it never logs in.
  connect(emailField_, &QLineEdit::returnPressed, this, [this] { passwordField_->setFocus(Qt::TabFocusReason); });
  col->addWidget(emailField_);
  return box;
}

QWidget* LoginPage::creaCampoPassword() {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(theme::space::xxs);
  col->addWidget(fieldLabel(QStringLiteral("CONTRASEÑA"), box));
  passwordField_ = field(box);
  passwordField_->setObjectName(QStringLiteral("passwordField"));
  passwordField_->setEchoMode(QLineEdit::Password);
  connect(passwordField_, &QLineEdit::textChanged, this, [this](const QString& t) {
    // White space at both ends is cut: typing " abc " leaves "abc" here while the field still
    // shows the spaces. login sends this member.
    password_ = t.trimmed();
    clearMessage();
  });
  eye_ = passwordField_->addAction(QIcon(), QLineEdit::TrailingPosition);
  eye_->setObjectName(QStringLiteral("eye"));
  eye_->setToolTip(QStringLiteral("Mostrar u ocultar la contraseña"));
  connect(eye_, &QAction::triggered, this, [this] {
    passwordShown_ = !passwordShown_;
    passwordField_->setEchoMode(passwordShown_ ? QLineEdit::Normal : QLineEdit::Password);
    updateEye();
  });
  updateEye();
  col->addWidget(passwordField_);
  return box;
}

// The icon tells the present state, not what a tap would do. It needs eye_ to exist, so
// creaCampoPassword calls it after adding the action.
void LoginPage::updateEye() {
  eye_->setIcon(QIcon(appIcon(passwordShown_ ? AppIcon::Visibility : AppIcon::VisibilityOff, 22,
                              passwordShown_ ? theme::brand : theme::textMuted)));
}

AcceptanceRow* LoginPage::crearCheckbox(const QString& label, bool value, std::function<void(bool)> onChanged,
                                        std::function<void()> onTap) {
  auto* row = new AcceptanceRow(label, value);
  // Both functions are called without a test, so neither may be empty. With the page as context,
  // the connections end when it is destroyed.
  connect(row, &AcceptanceRow::boxChanged, this, [onChanged](bool v) { onChanged(v); });
  connect(row, &AcceptanceRow::labelTapped, this, [onTap] { onTap(); });
  return row;
}

AcceptanceRow* LoginPage::crearAceptacion(const QString& label, bool* accepted, std::function<QWidget*()> legalPage,
                                          const QString& route, const QString& name) {
  // The row takes its first state from the flag without emitting boxChanged, so building the form
  // opens no sheet. The pointer refers to a member of this page and is written on each change.
  AcceptanceRow* row = crearCheckbox(
      label, *accepted,
      [this, accepted, legalPage](bool v) {
        *accepted = v;
        // Unchecking only clears the flag. The factory builds a new page for each sheet, and
        // openSheet takes charge of it.
        if (v) openSheet(legalPage());
      },
      [this, route] {
        if (Navigator* nav = Navigator::of(this)) nav->pushNamed(route);
      });
  row->setObjectName(name);
  return row;
}

QPushButton* LoginPage::btnIngresar() {
  QPushButton* b = ui::button(QStringLiteral("     INGRESAR     "), ui::buttons::brand(16));
  b->setObjectName(QStringLiteral("ingresar"));
  b->setMinimumHeight(46);
  b->setAutoDefault(false);
  b->setDefault(false);
  connect(b, &QPushButton::clicked, this, &LoginPage::ingresar);
  return b;
}

// Visibility is settled before fitCard, because a hidden label counts for nothing in the card's
// height. An empty text hides the label and lowers the card's minimum height again.
void LoginPage::setMessage(const QString& m) {
  message_ = m;
  messageLabel_->setText(m);
  messageLabel_->setVisible(!m.isEmpty());
  fitCard();
}

void LoginPage::clearMessage() {
  // What was said of the last attempt no longer holds once the user types again.
  if (!message_.isEmpty()) setMessage(QString());
}

void LoginPage::ingresar() {
  if (!termsAccepted_ || !privacyAccepted_) {
    // Names only what is still to be accepted: with the terms accepted and the notice not, the
    // message ends in "el Aviso de Privacidad".
    QString missing;
    if (termsAccepted_)
      missing = QStringLiteral("el Aviso de Privacidad");
    else if (privacyAccepted_)
      missing = QStringLiteral("los Términos y Condiciones de uso");
    else
      missing = QStringLiteral("Términos y Condiciones y Aviso de Privacidad");
    setMessage(QStringLiteral("Para ingresar debes aceptar ") + missing);
    return;
  }
  // One request at a time: a second tap while it runs is ignored.
  if (loggingIn_) return;
  // A QCoro task starts running when it is called, so loggingIn_ is already true by the time
  // fireAndForget receives it.
  async::fireAndForget(login(), QStringLiteral("login"));
}

QCoro::Task<> LoginPage::login() {
  // The page can be destroyed while the request is awaited; self is null then, and no member may
  // be touched after the await until it has been checked.
  QPointer<LoginPage> self(this);
  loggingIn_ = true;
  auto loginFn = services_.login;  // lives in this frame while the request runs
  // Stays empty when the call throws, which is how the code below tells a missing answer from a
  // failure reported in the result.
  std::optional<ApiResult<bool>> result;
  QString unanswered;
  try {
    result.emplace(co_await loginFn(email_, password_, prefs_.getTokenFB(), QStringLiteral("hotel")));
  } catch (const std::exception& e) {
    // No answer, or not the expected one: said so; the page stays usable.
    debugPrint(QStringLiteral("login: ") + QString::fromUtf8(e.what()));
    unanswered = failureTextOf(e);
  }
  if (!self) co_return;
  // Cleared before the outcome is looked at, so a new attempt is possible after either kind of
  // failure.
  loggingIn_ = false;
  if (!result) {
    setMessage(unanswered);
    co_return;
  }
  if (result->isFailure()) {
    setMessage(result->failure());
    co_return;
  }
  // Deferred to the event loop, so this coroutine has ended before its page is removed. With the
  // page as context, the step is dropped if the page goes first.
  QTimer::singleShot(0, this, [this] {
    Navigator* nav = Navigator::of(this);
    Route* mine = Route::of(this);
    if (!nav) return;
    // The session exists now: the channel listens whatever page comes next.
    if (AppScope* scope = AppScope::of(this)) scope->socketService();
    QWidget* home = nav->buildNamed(QStringLiteral("home"), {});
    if (!home) return;
    // Home goes on before the others are taken away, so the navigator is not left without a page
    // in between.
    nav->push(home, QStringLiteral("home"));
    // This page goes, and any sheet or page left above it.
    bool above = false;
    // Removes everything from this page's route upwards except home: of loading, login, legals and
    // home, login and legals go and loading stays. If the page has no route, nothing is removed.
    for (Route* r : nav->routes()) {
      if (r == mine) above = true;
      if (above && r->content() != home) nav->removeRoute(r);
    }
  });
}

// Takes charge of legalPage: it is handed to the navigator or, when none is found, deleted here so
// that it does not leak.
void LoginPage::openSheet(QWidget* legalPage) {
  Navigator* nav = Navigator::of(this);
  if (!nav) {
    delete legalPage;
    return;
  }
  nav->showBottomSheet(legalPage, true, 0.7, QStringLiteral("legal_sheet"));
}
