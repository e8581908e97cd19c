/*
 * Builds the form that creates or edits a benefit and sends it to the backend. While the form is
 * built, each text field is recorded in fields_ with its error label and a function that reads its
 * text; validate() walks that list, and the role chips are checked apart from it. save()
 * validates, opens the waiting dialog, copies the form into a BenefitValues and starts a detached
 * coroutine. In it sendBenefit() awaits the answer, closes the wait and tells the outcome, and
 * only then can the form be saved again. An id below 1 means a new benefit throughout.
 */
#include "presentation/pages/payments/create_benefits_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/wall_clock.h"
#include "domain/providers/benefits_provider.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/date_picker_dialog.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Serves both for display and for sending: save() passes on the expiry field's text as it stands,
// so changing this format changes what the backend receives.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The larger left padding keeps the text clear of the icon that crearTextField() lays over the
// field.
QLineEdit* lineField(const QString& text, bool readOnly) {
  auto* field = new QLineEdit(text);
  field->setReadOnly(readOnly);
  field->setMinimumHeight(46);
  QFont f = field->font();
  f.setPixelSize(14);
  field->setFont(f);
  ui::setLook(field, ui::field({.padRight = theme::space::m, .padLeft = theme::space::xxxl, .textColor = theme::text}));
  QPalette p = field->palette();
  p.setColor(QPalette::PlaceholderText, theme::textMuted);
  field->setPalette(p);
  return field;
}

// A copy of the form at the moment of saving. The request works on it alone, so closing the page
// or changing its fields meanwhile does not alter what is sent.
struct BenefitValues {
  QString benefit, commerce, contact, cover, expiry, image, lat, lng, otherField, role;
  qint64 id = 0, taxId = 0;
};

// The parameters are taken by value on purpose: a coroutine keeps them in its own frame, where
// they outlast the caller's variables during the wait.
QCoro::Task<> sendBenefit(std::shared_ptr<BenefitsProvider> provider, BenefitValues v, QPointer<CreateBenefitsPage> page,
                          OpenRoute wait) {
  // Only an answer that reports success changes this, so a refusal and an exception both end in
  // the error message below.
  bool success = false;
  try {
    // Ten of the twelve arguments are strings, so a swapped pair would compile unnoticed. They
    // stand in alphabetical order by name.
    const ApiResult<BenefitsModel> r = co_await provider->setBenefit(v.benefit, v.commerce, v.contact, v.cover, v.expiry,
                                                                      v.id, v.image, v.lat, v.lng, v.otherField, v.role,
                                                                      v.taxId);
    success = r.isSuccess();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));  // reported below as a failed save
  }
  // Done before the page is checked, so that the waiting dialog goes away even when the form no
  // longer exists.
  wait.close();
  if (!page) co_return;
  const bool isNew = v.id < 1;
  if (success) {
    // The success dialog gets its own button because confirming it has to close two routes, the
    // dialog and then the form. After a failure only the message is shown and the form stays open
    // with its values.
    QPushButton* ok = dialogActionButton(QStringLiteral("Entiendo"), theme::brand, theme::surface, theme::radius::pill);
    ok->setObjectName(QStringLiteral("dialogOk"));
    QPointer<CreateBenefitsPage> sheet = page;
    QObject::connect(ok, &QPushButton::clicked, ok, [ok, sheet] {
      Navigator::closeRouteOf(ok);
      if (sheet) Navigator::closeRouteOf(sheet);
    });
    muestraAlerta(page, QStringLiteral("Exito"), isNew ? QStringLiteral("Beneficio guardado") : QStringLiteral("Datos actualizados"),
                  {ok}, false);
  } else {
    muestraAlerta(page, QStringLiteral("Error"),
                  isNew ? QStringLiteral("No se pudo guardar el beneficio") : QStringLiteral("No se pudo actualizar el beneficio"));
  }
  // Sent as soon as the message has been put up, not when the user closes it. The page is still
  // marked as saving at this moment; the caller unlocks it afterwards.
  emit page->saveHandled(success);
}

}  // namespace

// The texts for the fields only pass through to form(); from then on the widgets hold the current
// values. Image, cover and the coordinates have no field here and are kept as members until
// save().
CreateBenefitsPage::CreateBenefitsPage(UserPreferencesRepositoryImpl& prefs, qint64 taxId, qint64 id, QString benefit,
                                       QString commerce, std::optional<QString> role, QString otherField, QString contact,
                                       QString latitude, QString longitude, QDateTime expiry, QString image, QString cover,
                                       QWidget* parent)
    : SheetPanel(parent, 24),
      prefs_(prefs),
      taxId_(taxId),
      id_(id),
      image_(std::move(image)),
      cover_(std::move(cover)),
      pageExpiry_(std::move(expiry)),
      role_(std::move(role)),
      provider_(std::make_shared<BenefitsProvider>()),
      latitude_(std::move(latitude)),
      longitude_(std::move(longitude)) {
  setObjectName(QStringLiteral("createBenefits"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The handle stands on the panel's rounded top; the rest is an opaque white scrolling form.
  outer->addSpacing(28);
  auto* handle = new QFrame;
  handle->setFixedSize(40, 5);
  ui::setLook(handle, ui::looks::handle(theme::line, theme::radius::tinier));
  outer->addWidget(handle, 0, Qt::AlignHCenter);
  outer->addSpacing(theme::space::lx);
  auto* holder = new ui::CentredColumnHolder(640, 0);
  body_ = holder;
  body_->setObjectName(QStringLiteral("benefitSheetBody"));
  QVBoxLayout* col = holder->column();
  col->setContentsMargins(0, 0, 0, theme::space::lx);
  col->setSpacing(0);
  QLabel* title = ui::label(id_ > 0 ? QStringLiteral("Editar Beneficio") : QStringLiteral("Crear Beneficio"),
                            {22, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  title->setObjectName(QStringLiteral("benefitSheetTitle"));
  col->addWidget(title);
  col->addSpacing(theme::space::lx);
  col->addLayout(form(benefit, commerce, otherField, contact));
  col->addStretch();
  QScrollArea* scroll = payments_ui::verticalScroll(body_);
  outer->addWidget(scroll, 1);
  outer->addSpacing(0);

  save_ = payments_ui::brandBar(QStringLiteral("GUARDAR CAMBIOS"), 60, 14);
  save_->setObjectName(QStringLiteral("guardarBeneficio"));
  connect(save_, &QPushButton::clicked, this, &CreateBenefitsPage::save);
  outer->addWidget(save_);
  ui::setDialogKeys(save_);

  // Connected after the fields have been filled, so opening the form neither shortens a stored
  // text nor marks it as missing. That is why the first count has to be written by hand on the
  // next line.
  connect(benefit_, &QPlainTextEdit::textChanged, this, &CreateBenefitsPage::limitBenefit);
  showCount();
  // The chips are created without colours or icons, so this call has to follow form().
  showRoles();
}

QVBoxLayout* CreateBenefitsPage::form(const QString& benefit, const QString& commerce, const QString& otherField,
                                      const QString& contact) {
  auto* form = new QVBoxLayout;
  form->setContentsMargins(theme::space::xl, 0, theme::space::xl, 0);
  form->setSpacing(theme::space::m);
  // Must stay the first field to be recorded: limitBenefit() takes fields_[0] to be the benefit
  // text.
  form->addWidget(benefitBlock(benefit));

  // Commerce, city and contact are read-only and come from the constructor's arguments. Whoever
  // opens the form has to pass them filled in, since validate() refuses an empty one.
  commerce_ = lineField(commerce, true);
  commerce_->setObjectName(QStringLiteral("commerceField"));
  QLabel* commerceError = nullptr;
  form->addWidget(crearTextField(commerce_, QStringLiteral("shop"), QStringLiteral("Comercio"), &commerceError));
  // A function and not the text itself is stored, so each check sees the current value. It also
  // hides that the benefit is read with toPlainText() and the other fields with text().
  fields_.append({commerce_, commerceError, [this] { return commerce_->text(); }});

  form->addWidget(crearRoleChip());

  otherField_ = lineField(otherField, true);
  otherField_->setObjectName(QStringLiteral("cityField"));
  QLabel* cityError = nullptr;
  form->addWidget(crearTextField(otherField_, QStringLiteral("journal-text"), QStringLiteral("Ciudad"), &cityError));
  fields_.append({otherField_, cityError, [this] { return otherField_->text(); }});

  contact_ = lineField(contact, true);
  contact_->setObjectName(QStringLiteral("contactField"));
  contact_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QLabel* contactError = nullptr;
  form->addWidget(crearTextField(contact_, QStringLiteral("person-vcard"), QStringLiteral("Nº. Contacto"), &contactError));
  fields_.append({contact_, contactError, [this] { return contact_->text(); }});

  // An invalid expiry gives an empty text here and so counts as a missing field until a day is
  // picked. Typing is off; a click opens the date picker.
  expiry_ = lineField(pageExpiry_.toString(kDateFormat), true);
  expiry_->setObjectName(QStringLiteral("expiryField"));
  expiry_->setCursor(Qt::PointingHandCursor);
  payments_ui::onClick(expiry_, [this] { selectDate(); });
  QLabel* expiryError = nullptr;
  form->addWidget(crearTextField(expiry_, QStringLiteral("calendar3"), QStringLiteral("Vigencia"), &expiryError));
  fields_.append({expiry_, expiryError, [this] { return expiry_->text(); }});
  return form;
}

// The offer: up to 50 characters on one or two lines, with its count under it.
QWidget* CreateBenefitsPage::benefitBlock(const QString& benefit) {
  benefit_ = new QPlainTextEdit(benefit);
  benefit_->setTabChangesFocus(true);  // Tab goes on to the next field; Enter starts a line
  benefit_->setObjectName(QStringLiteral("benefitText"));
  benefit_->setPlaceholderText(QStringLiteral("Ejemplo: 2x1, $100 de descuento, %30 de descuento."));
  QFont bf = benefit_->font();
  bf.setPixelSize(14);
  benefit_->setFont(bf);
  // Two lines of text plus 22 for the padding and frame: with a line spacing of 17 that is 56.
  benefit_->setFixedHeight(QFontMetrics(bf).lineSpacing() * 2 + 22);
  ui::setLook(benefit_, ui::field({.padTop = theme::space::xs,
                                   .padRight = theme::space::s,
                                   .padBottom = theme::space::xs,
                                   .padLeft = theme::space::xxl,
                                   .textColor = theme::text,
                                   .kind = "QPlainTextEdit"}));
  QPalette bp = benefit_->palette();
  bp.setColor(QPalette::PlaceholderText, theme::textMuted);
  benefit_->setPalette(bp);
  counter_ = ui::label(QString(), {theme::type::caption, QFont::Normal, theme::textMuted}, Qt::AlignRight, true);
  counter_->setObjectName(QStringLiteral("benefitCounter"));
  QLabel* benefitError = nullptr;
  QWidget* block = crearTextField(benefit_, QStringLiteral("tag"), QStringLiteral("Beneficio"), &benefitError);
  // Position 2 lies between the input and its error label, as crearTextField() adds title, input
  // and error in that order. The cast relies on that block having a QVBoxLayout.
  static_cast<QVBoxLayout*>(block->layout())->insertWidget(2, counter_);
  fields_.append({benefit_, benefitError, [this] { return benefit_->toPlainText(); }});
  return block;
}

// Runs on each change of the text. Line breaks are reduced first and the length is cut after that,
// so breaks that are dropped do not use up any of the allowed characters.
void CreateBenefitsPage::limitBenefit() {
  QString text = benefit_->toPlainText();
  QString limited = limitMultilineInput(text);
  if (limited.size() > kMaxBenefitLength) limited = limited.left(kMaxBenefitLength);
  // The text is written back only if it had to change; ordinary typing keeps its cursor and its
  // undo history.
  if (limited != text) {
    // Without the blocker setPlainText() would emit textChanged and call this method again from
    // within itself.
    const QSignalBlocker block(benefit_);
    benefit_->setPlainText(limited);
    // setPlainText() puts the cursor at the start, so it is moved to the end, also when the edit
    // was made in the middle of the text.
    QTextCursor c = benefit_->textCursor();
    c.movePosition(QTextCursor::End);
    benefit_->setTextCursor(c);
  }
  showCount();
  checkField(fields_[0]);
}

// Counts the text as typed, with outer blanks and the line break, although save() sends it
// trimmed.
void CreateBenefitsPage::showCount() {
  counter_->setText(QStringLiteral("%1/%2").arg(benefit_->toPlainText().size()).arg(kMaxBenefitLength));
}

CreateBenefitsPage::~CreateBenefitsPage() = default;

// Takes over the sheet in either case. Without a navigator the sheet is deleted and an already
// completed result comes back, so the caller must not use its pointer afterwards.
RouteResult CreateBenefitsPage::show(QWidget* context, CreateBenefitsPage* sheet) {
  Navigator* nav = Navigator::of(context);
  if (!nav) {
    delete sheet;
    return RouteResult::completed();
  }
  return nav->showBottomSheet(sheet, true, 0, QStringLiteral("createBenefits"));
}

QSize CreateBenefitsPage::sizeHint() const {
  int h = 53 + body_->sizeHint().height() + 60;
  // The cap is 92 % of the window's height, 736 in a window 800 high; a longer form scrolls. It
  // asks the parent for the window because a widget without a parent is its own window and would
  // measure itself.
  if (const QWidget* w = parentWidget() ? parentWidget()->window() : nullptr) h = std::min(h, int(w->height() * 0.92));
  return {560, h};
}

QWidget* CreateBenefitsPage::crearTextField(QWidget* input, const QString& symbol, const QString& label, QLabel** error) {
  auto* block = new QWidget;
  auto* col = new QVBoxLayout(block);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(theme::space::xs);
  col->addWidget(ui::label(label, {theme::type::body, QFont::Bold, theme::text}, Qt::AlignLeft, true));
  col->addWidget(input);
  // The icon is a child of the input and not part of the layout, so it floats inside the field at
  // a fixed spot.
  auto* icon = new QLabel(input);
  icon->setPixmap(symbolIcon(symbol, 18, theme::textMuted));
  // Lets clicks on the icon through to the field beneath; otherwise that part of the expiry field
  // would not open the date picker.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  icon->move(12, 14);
  *error = ui::label(QString(), ui::text::error(), Qt::AlignLeft, true);
  (*error)->setObjectName(QStringLiteral("fieldError"));
  (*error)->hide();
  col->addWidget(*error);
  return block;
}

QWidget* CreateBenefitsPage::crearRoleChip() {
  auto* block = new QWidget;
  auto* col = new QVBoxLayout(block);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(theme::space::s);
  col->addWidget(ui::label(QStringLiteral("Tipo de usuario"), {theme::type::title, QFont::Bold, theme::palette::black},
                           Qt::AlignLeft, true));
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::ms);
  for (int i = 0; i < 2; ++i) {
    chips_[i] = new QPushButton(roleOptions_[i].label);
    chips_[i]->setObjectName(QStringLiteral("roleChip_") + roleOptions_[i].value);
    chips_[i]->setCursor(Qt::PointingHandCursor);
    chips_[i]->setIconSize(QSize(18, 18));
    chips_[i]->setMinimumHeight(36);
    // The index is captured by value because the loop variable is gone when the click comes.
    connect(chips_[i], &QPushButton::clicked, this, [this, i] { toggleRole(i); });
    row->addWidget(chips_[i]);
  }
  row->addStretch();
  col->addLayout(row);
  // The role is not a text field and so is not in fields_; validate() and errors() each treat this
  // label separately.
  roleError_ = ui::label(QString(), ui::text::error(), Qt::AlignLeft, true);
  roleError_->setObjectName(QStringLiteral("roleError"));
  roleError_->hide();
  col->addWidget(roleError_);
  return block;
}

// Redraws both chips from role_ on each change, so the one switched off loses its colours too.
// With no role, or one that matches neither option, both are shown as off.
void CreateBenefitsPage::showRoles() {
  for (int i = 0; i < 2; ++i) {
    const bool on = role_ && *role_ == roleOptions_[i].value;
    const QColor fg = on ? theme::surface : theme::palette::orange900;
    // The icon is a pixmap drawn in a fixed colour, so it has to be made anew whenever the chip's
    // text colour changes.
    chips_[i]->setIcon(QIcon(symbolIcon(roleOptions_[i].value == QLatin1String("user") ? QStringLiteral("people-fill")
                                                                                       : QStringLiteral("scooter"),
                                        18, fg)));
    ui::setLook(chips_[i], ui::chip({.fill = on ? theme::palette::orange400 : theme::palette::grey125,
                                     .textColor = fg,
                                     .border = on ? theme::palette::orange700 : theme::line,
                                     .borderWidth = 1.2,
                                     .px = theme::type::bodyLarge,
                                     .weight = 600,
                                     .padH = theme::space::ml}));
  }
}

// Pressing the chip that is on clears the role, pressing the other one replaces it, so at most one
// is on. An error shown under the chips stays until the next validate().
void CreateBenefitsPage::toggleRole(int index) {
  const QString& value = roleOptions_[index].value;
  if (role_ && *role_ == value)
    role_.reset();
  else
    role_ = value;
  showRoles();
}

// Keeps the first line break and drops the others, joining the lines they separated. A marker
// holds the first one's place meanwhile: "a\nb\nc" becomes "a↵b\nc", then "a↵bc" and finally
// "a\nbc". A text with at most one break comes back unchanged.
QString CreateBenefitsPage::limitMultilineInput(const QString& text) {
  if (text.count(QLatin1Char('\n')) <= 1) return text;
  QString t = text;
  t.replace(t.indexOf(QLatin1Char('\n')), 1, QStringLiteral("↵"));
  t.remove(QLatin1Char('\n'));
  t.replace(QStringLiteral("↵"), QStringLiteral("\n"));
  return t;
}

void CreateBenefitsPage::checkField(const Field& f) {
  // The texts go without their outer blanks: one of blanks alone would go empty.
  const std::optional<QString> message = fieldFormRequiredValidation(f.text().trimmed());
  // A field that passes gets its text emptied as well as hidden, because errors() goes by the
  // text.
  f.error->setText(message.value_or(QString()));
  f.error->setVisible(message.has_value());
}

// Goes through all the fields without stopping at the first failure, so that everything missing is
// marked at once.
bool CreateBenefitsPage::validate() {
  bool ok = true;
  for (const Field& f : fields_) {
    checkField(f);
    // isVisible() is false for a label whose page is not on screen, even after it has been told to
    // show. The rule is therefore asked again directly, and the result holds for a hidden form
    // too.
    if (f.error->isVisible() || fieldFormRequiredValidation(f.text().trimmed())) ok = false;
  }
  const bool roleMissing = !role_.has_value();
  roleError_->setText(roleMissing ? QStringLiteral("Por favor selecciona un tipo de usuario") : QString());
  roleError_->setVisible(roleMissing);
  return ok && !roleMissing;
}

// Reads the label texts and not their visibility, so it also works while the form is not shown.
// The order is that of the fields, with the role last.
QStringList CreateBenefitsPage::errors() const {
  QStringList out;
  for (const Field& f : fields_)
    if (!f.error->text().isEmpty()) out << f.error->text();
  if (!roleError_->text().isEmpty()) out << roleError_->text();
  return out;
}

void CreateBenefitsPage::selectDate() {
  const QDateTime now = wall_clock::now();
  // The picker is given today and not the date in the field, so it does not start from an expiry
  // chosen earlier.
  RouteResult r = showDatePicker(this, now.date(), now.date(), datePickerLastDay(now));
  QPointer<CreateBenefitsPage> self(this);
  r.then(this, [self](const QVariant& v) {
    // An invalid value means that no day was picked, and the field keeps its date.
    if (self && v.isValid()) self->pickDate(v.toDate());
  });
}

void CreateBenefitsPage::pickDate(const QDate& day) {
  // The field follows the day picked last (also when it is the sheet's first expiry again).
  if (!day.isValid()) return;
  // Only the field changes; pageExpiry_ keeps the date the form was opened with, and save() reads
  // the field.
  const QString text = day.toString(kDateFormat);
  if (text != expiry_->text()) expiry_->setText(text);
}

void CreateBenefitsPage::setSaving(bool saving) {
  saving_ = saving;
  save_->setEnabled(!saving);
}

void CreateBenefitsPage::save() {
  // The disabled button already stops clicks; this also stops calls that do not come from the
  // button while a request is running.
  if (saving_) return;
  // Checked before the waiting dialog opens, so an incomplete form shows its errors and sends
  // nothing.
  if (!validate()) return;
  OpenRoute wait = ui::showWait(this, QStringLiteral("espere un momento..."));
  setSaving(true);
  BenefitValues v;
  v.id = id_;
  // A new benefit takes the id from the preferences at the time of saving; an existing one keeps
  // the id it was opened with.
  v.taxId = id_ < 1 ? prefs_.getCiudadId() : taxId_;
  v.role = role_.value_or(QString());
  // Trimmed just as in the check, so what is sent is the text that was validated.
  v.commerce = commerce_->text().trimmed();
  v.benefit = benefit_->toPlainText().trimmed();
  v.otherField = otherField_->text().trimmed();
  v.contact = contact_->text().trimmed();
  v.lat = latitude_.trimmed();
  v.lng = longitude_.trimmed();
  v.expiry = expiry_->text();
  v.image = image_;
  v.cover = cover_;
  QPointer<CreateBenefitsPage> self(this);
  // The lambda captures nothing and gets everything as parameters. Captures would live in `run`,
  // which is gone once save() returns, while the coroutine may still be waiting; parameters are
  // kept in the coroutine's own frame.
  auto run = [](std::shared_ptr<BenefitsProvider> p, BenefitValues values, QPointer<CreateBenefitsPage> page,
                OpenRoute waiting) -> QCoro::Task<> {
    co_await sendBenefit(std::move(p), std::move(values), page, std::move(waiting));
    // Reached after success and failure alike, so a failed save can be tried again. The page is
    // checked once more because it may have been closed during the wait.
    if (page) page->setSaving(false);
  };
  async::fireAndForget(run(provider_, v, self, std::move(wait)), QStringLiteral("setBenefit"));
}
