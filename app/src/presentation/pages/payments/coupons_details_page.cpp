/*
 * Edits one coupon in a scrolling sheet with a save bar below it, creating it when the id is below
 * 1 and updating it otherwise. Each input writes its value into a member as the user changes it,
 * and save() sends those members without reading the widgets again. save() checks the code, locks
 * the bar and starts sendCoupon(), which unlocks it when the answer is in. A failure is explained
 * and the sheet stays open; a success emits saved() and removes the sheet's route.
 */
#include "presentation/pages/payments/coupons_details_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/wall_clock.h"
#include "domain/providers/restaurant_coupons_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/dropdown_style.h"
#include "presentation/utils/failed_change.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/date_picker_dialog.h"
#include "presentation/widgets/rolling_toggle.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace {

// Serves both the date shown in the field and the one sent with the coupon, so changing it for
// display would change the request as well.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLabel* fieldLabel(const QString& text) {
  return ui::label(text, {theme::type::small, QFont::Bold, theme::accent}, Qt::AlignLeft, true);
}

QLineEdit* filledField(const QString& hint) {
  auto* field = new QLineEdit;
  field->setPlaceholderText(hint);
  field->setMinimumHeight(44);
  QFont f = field->font();
  f.setPixelSize(14);
  field->setFont(f);
  ui::setLook(field, ui::field({}));
  QPalette p = field->palette();
  p.setColor(QPalette::PlaceholderText, theme::textMuted);
  field->setPalette(p);
  return field;
}


// Arguments are held by value because the sheet may close while the request is under way; the
// provider is shared for the same reason. After the wait, a closed sheet means there is nothing
// left to unlock or report.
QCoro::Task<> sendCoupon(std::shared_ptr<RestaurantCouponsProvider> provider, qint64 restaurantId, qint64 id, QString code,
                         qint64 discount, QString expiry, qint64 limit, int visible, QPointer<CouponsDetailsPage> page) {
  QCoro::Task<ApiResult<RestaurantCouponsModel>> change =
      id < 1 ? provider->createCoupon(restaurantId, code, discount, expiry, limit, visible)
             : provider->updateCoupon(id, code, discount, expiry, limit, visible);
  // An empty optional means the change was saved; otherwise it holds the reason to show.
  const std::optional<QString> failure = co_await failureOf(std::move(change));
  if (!page) co_return;
  page->setSaving(false);
  if (failure) {
    // Not saved (refused, or no answer): the sheet says why and keeps what was typed.
    tellFailedChange(page, QStringLiteral("No se pudo guardar el cupón."), *failure);
    co_return;
  }
  // The signal goes out before the route is removed, since removal can take the page with it. A
  // page shown outside a route emits the signal and stays open.
  emit page->saved();
  if (Route* route = Route::of(page)) route->navigator()->removeRoute(route);
}

}  // namespace

CouponsDetailsPage::CouponsDetailsPage(UserPreferencesRepositoryImpl& prefs, qint64 id, QString code, qint64 discount,
                                       QDateTime expiry, qint64 limit, qint64 visible, QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      id_(id),
      provider_(std::make_shared<RestaurantCouponsProvider>()),
      today_(wall_clock::now()),
      visible_(int(visible)),
      codeText_(std::move(code)),
      discountText_(QString::number(discount)),
      limit_(limit),
      selectedDate_(std::move(expiry)) {
  setObjectName(QStringLiteral("couponsDetails"));
  setAutoFillBackground(false);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Kept as a member because sizeHint() asks it for the full height of the content, which the
  // scroll area around it would not report.
  body_ = new QWidget;
  auto* col = new QVBoxLayout(body_);
  col->setContentsMargins(theme::space::lx, theme::space::ms, theme::space::lx, theme::space::ms);
  col->setSpacing(theme::space::s);
  col->addWidget(ui::label(QStringLiteral("Captura el cupón que deseas publicitar en la aplicación de clientes."),
                           {theme::type::bodyLarge, QFont::Bold, theme::palette::black}, Qt::AlignLeft, true));
  explanation_ = ui::label(QString(), {theme::type::micro, QFont::Normal, theme::textMuted}, Qt::AlignLeft, true);
  explanation_->setObjectName(QStringLiteral("visibilityExplanation"));
  col->addWidget(explanation_);
  col->addWidget(ui::divider(theme::palette::black, 2));
  addCodeField(col);
  addDiscountList(col);
  addDateAndLimit(col);
  addVisibilityToggle(col);
  col->addStretch();
  QScrollArea* scroll = payments_ui::verticalScroll(body_);
  outer->addWidget(scroll, 1);

  save_ = payments_ui::brandBar(QStringLiteral("GUARDAR CUPÓN"), 60, 14);
  save_->setObjectName(QStringLiteral("guardarCupon"));
  connect(save_, &QPushButton::clicked, this, &CouponsDetailsPage::save);
  outer->addWidget(save_);
  ui::setDialogKeys(save_);
  // Comes after the fields are built: it writes the explanation and also the placeholder of code_.
  showVisibility();
}

void CouponsDetailsPage::addCodeField(QVBoxLayout* col) {
  col->addWidget(fieldLabel(QStringLiteral("CÓDIGO DE CUPÓN (*): ")));
  code_ = filledField(QString());
  code_->setObjectName(QStringLiteral("couponCodeField"));
  // Set before the handler is connected, because the handler reads codeError_, which is created
  // further down.
  code_->setText(codeText_);
  connect(code_, &QLineEdit::textChanged, this, [this](const QString& t) {
    codeText_ = t;
    // Rechecks on each keystroke only while an error is showing, so the message disappears once
    // the code is valid but doesn't greet someone who has not tried to save yet.
    if (codeError_->isVisible()) checkCode();
  });
  col->addWidget(code_);
  codeError_ = ui::label(QString(), ui::text::error(), Qt::AlignLeft, true);
  codeError_->setObjectName(QStringLiteral("couponCodeError"));
  codeError_->hide();
  col->addWidget(codeError_);
}

void CouponsDetailsPage::addDiscountList(QVBoxLayout* col) {
  col->addWidget(fieldLabel(QStringLiteral("PORCENTAJE DE DESCUENTO % (*): ")));
  discountList_ = new QComboBox;
  discountList_->setObjectName(QStringLiteral("discountList"));
  discountList_->setFixedHeight(50);
  ui::setFont(discountList_, {theme::type::bodyLarge});
  styleDropdown(discountList_, ui::fieldRules({.fill = theme::surface,
                                               .border = theme::line,
                                               .radius = 5,
                                               .padRight = theme::space::m,
                                               .padLeft = theme::space::m}));
  // The loop below relies on ascending choices and compares them as numbers, because as text "100"
  // would sort before "15". With choices 10, 15, 20 and a stored 12 it stops at index 1 and the
  // list becomes 10, 12, 15, 20. This also guarantees that setCurrentText() finds a match.
  QStringList choices = descuento();
  if (!choices.contains(discountText_)) {
    // A discount outside the choices is shown (and kept) as it is.
    int at = 0;
    while (at < choices.size() && choices[at].toLongLong() < discountText_.toLongLong()) ++at;
    choices.insert(at, discountText_);
  }
  discountList_->addItems(choices);
  discountList_->setCurrentText(discountText_);
  connect(discountList_, &QComboBox::textActivated, this, [this](const QString& t) { discountText_ = t; });
  col->addWidget(discountList_);
}

void CouponsDetailsPage::addDateAndLimit(QVBoxLayout* col) {
  col->addWidget(fieldLabel(QStringLiteral("VÁLIDO HASTA (*): ")));
  date_ = filledField(QString());
  date_->setObjectName(QStringLiteral("couponDateField"));
  date_->setReadOnly(true);
  date_->setCursor(Qt::PointingHandCursor);
  date_->setText(selectedDate_.toString(kDateFormat));
  // The field is read-only, so a click opening the picker is the way to change the date and no
  // malformed text can get in.
  payments_ui::onClick(date_, [this] { selectDate(); });
  col->addWidget(date_);

  col->addWidget(fieldLabel(QStringLiteral("LÍMITE (*): ")));
  limitField_ = filledField(QStringLiteral("Ejemplo: 10"));
  limitField_->setObjectName(QStringLiteral("couponLimitField"));
  // Allows digits alone, so no sign or decimals, but also an empty field; limitOf() decides what
  // that means.
  limitField_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), limitField_));
  limitField_->setInputMethodHints(Qt::ImhDigitsOnly);
  limitField_->setText(QString::number(limit_));
  connect(limitField_, &QLineEdit::textChanged, this, [this](const QString& t) { limit_ = limitOf(t); });
  col->addWidget(limitField_);
}

void CouponsDetailsPage::addVisibilityToggle(QVBoxLayout* col) {
  // The two captions double as values: setCurrentText() and setModeText() compare against the same
  // spelling, without an accent, so a change here must be made there too.
  toggle_ = new RollingToggle({QStringLiteral("PRIVADO"), QStringLiteral("lock-fill")},
                              {QStringLiteral("PUBLICO"), QStringLiteral("unlock-fill")});
  toggle_->setCurrentText(visible_ != 0 ? QStringLiteral("PUBLICO") : QStringLiteral("PRIVADO"));
  connect(toggle_, &RollingToggle::changed, this, [this](const QString& t) {
    visible_ = setModeText(t);
    showVisibility();
  });
  auto* toggleRow = new QVBoxLayout;
  toggleRow->setContentsMargins(theme::space::lx, theme::space::xxxl, theme::space::lx, theme::space::xxxl);
  toggleRow->addWidget(toggle_);
  col->addLayout(toggleRow);
}

CouponsDetailsPage::~CouponsDetailsPage() = default;

// The 60 is the height given to the save bar, which lies outside the scrolled body: a body of 480
// asks for 540.
QSize CouponsDetailsPage::sizeHint() const { return {560, body_->sizeHint().height() + 60}; }

// Anything other than "PRIVADO" counts as public.
int CouponsDetailsPage::setModeText(const QString& text) { return text == QLatin1String("PRIVADO") ? 0 : 1; }

// Falls back to 10 when the text is no number that fits: "25" gives 25 and "0" gives 0, but an
// empty field or twenty nines gives 10.
qint64 CouponsDetailsPage::limitOf(const QString& text) {
  bool ok = false;
  const qint64 v = text.toLongLong(&ok);
  return ok ? v : 10;
}

void CouponsDetailsPage::showVisibility() {
  const bool isPublic = visible_ != 0;
  explanation_->setText(isPublic ? QStringLiteral("Cupones Públicos: Visibles en la app y disponibles para todos los usuarios.")
                                 : QStringLiteral("Cupones Privados: No aparecen en la app y  son ideales para recompensar a "
                                                  "clientes especiales o para campañas exclusivas con influencers."));
  code_->setPlaceholderText(isPublic ? QStringLiteral("Ejemplo: ENERO2025") : QStringLiteral("Ejemplo: INFLUENCERS"));
}

// The range starts at today_, read once when the sheet was built. Leaving the picker without a
// date yields an invalid value, and the selected date stays.
void CouponsDetailsPage::selectDate() {
  const QDate first = today_.date();
  RouteResult r = showDatePicker(this, first, first, datePickerLastDay(today_));
  QPointer<CouponsDetailsPage> self(this);
  r.then(this, [self](const QVariant& v) {
    if (self && v.isValid()) self->pickDate(v.toDate());
  });
}

// Picking the day already selected changes nothing, so the stored time of day survives; a new day
// starts at midnight. The field and the request carry just the date part.
void CouponsDetailsPage::pickDate(const QDate& day) {
  if (!day.isValid() || day == selectedDate_.date()) return;
  selectedDate_ = QDateTime(day, QTime(0, 0));
  date_->setText(selectedDate_.toString(kDateFormat));
}

// Trims for the check alone: codeText_ keeps the blanks around it and is sent as typed.
bool CouponsDetailsPage::checkCode() {
  // A code of blanks is no code a customer could type.
  const std::optional<QString> message = fieldFormRequiredValidation(codeText_.trimmed());
  codeError_->setText(message.value_or(QString()));
  codeError_->setVisible(message.has_value());
  return !message;
}

void CouponsDetailsPage::setSaving(bool saving) {
  saving_ = saving;
  save_->setEnabled(!saving);
}

void CouponsDetailsPage::save() {
  // One request at a time: a second press would create a second coupon.
  if (saving_) return;
  if (!checkCode()) return;
  // Locked after the check has passed, because sendCoupon() does the unlocking: locking earlier
  // would leave the bar disabled after a rejected code.
  setSaving(true);
  bool ok = false;
  const qint64 discount = discountText_.toLongLong(&ok);
  // The members are copied into the coroutine here, so edits made during the request don't reach
  // it. A discount that isn't a number is sent as 0.
  async::fireAndForget(sendCoupon(provider_, prefs_.getRestaurantId(), id_, codeText_, ok ? discount : 0, selectedDate_.toString(kDateFormat), limit_,
                                  visible_, QPointer<CouponsDetailsPage>(this)),
                       QStringLiteral("saveCoupon"));
}
