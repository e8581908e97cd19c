/*
 * Builds a form of two password fields and a button, and sends the pair to the backend through the
 * provider. One builder makes both fields and fills a Field record for each, which the eye button,
 * the validation and the request then share. A press checks both texts first. A valid pair starts
 * a coroutine that waits for the answer, then either removes the page's route and reports over the
 * route below, or reports over the page itself with the typed text left in place.
 */
#include "presentation/pages/profile/change_pass_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/navigation_bar_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

using namespace profile_ui;

namespace {

// Keeps the form at 70 % of the window's width, also while the window is resized.
class FormColumn : public QWidget {
 public:
  // The width is a share of the window's, cut to a whole pixel: a 1000 px window gives 700. The
  // height is left to the form's own layout.
  QSize sizeHint() const override {
    const QWidget* w = window();
    return {int((w ? w->width() : 600) * 0.7), QWidget::sizeHint().height()};
  }

 protected:
  // The window the form ends up in is known once the form is shown, so the filter is installed
  // then. A later show does not double the calls, since Qt holds one registration per filter
  // object. A form that is itself the window is skipped.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (QWidget* w = window(); w != this) w->installEventFilter(this);
    return QWidget::event(e);
  }
  // The hint depends on the window, yet a layout does not ask for it again by itself:
  // updateGeometry tells it that the old answer is stale. The event goes on to the window, which
  // still has to handle its resize.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize && watched == window()) updateGeometry();
    return QWidget::eventFilter(watched, e);
  }
};

}  // namespace

// A null provider is replaced by a fresh one, so provider_ points to an object in both cases and
// changePass uses it without a test.
ChangePassPage::ChangePassPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantUserProvider> provider,
                               QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : std::make_shared<RestaurantUserProvider>()) {
  setObjectName(QStringLiteral("ChangePassPage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(theme::space::l, theme::space::l, theme::space::l, theme::space::l);
  column->setSpacing(0);
  // This stretch and the one after the button share the spare height equally, which centres the
  // form vertically in a tall window.
  column->addStretch(1);

  auto* lock = new QLabel;
  lock->setObjectName(QStringLiteral("lockIcon"));
  lock->setProperty("transitionTag", QStringLiteral("lock"));
  lock->setPixmap(symbolIcon(QStringLiteral("lock-fill"), 40, theme::textStrong));
  lock->setAlignment(Qt::AlignCenter);
  column->addWidget(lock);
  column->addSpacing(theme::space::s);
  column->addWidget(
      ui::label(QStringLiteral("CAMBIAR CONTRASEÑA"), {18, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  column->addSpacing(theme::space::xl);

  auto* form = new FormColumn;
  auto* formColumn = new QVBoxLayout(form);
  formColumn->setContentsMargins(0, 0, 0, 0);
  formColumn->setSpacing(theme::space::ml);
  formColumn->addWidget(creaCampoPassword(oldField_, QStringLiteral("CONTRASEÑA ANTERIOR"), QStringLiteral("passwordAnterior")));
  formColumn->addWidget(creaCampoPassword(newField_, QStringLiteral("CONTRASEÑA NUEVA"), QStringLiteral("passwordNuevo")));
  // Fixed turns the hint's 70 % into the form's real width; under another policy the layout could
  // pick a different one.
  form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  column->addWidget(form, 0, Qt::AlignHCenter);
  column->addSpacing(28);

  button_ = solidButton(QStringLiteral("     CAMBIAR CONTRASEÑA     "), theme::brand, 250, 10, 14);
  button_->setObjectName(QStringLiteral("cambiarPass"));
  connect(button_, &QPushButton::clicked, this, &ChangePassPage::btnCambiarPass);
  ui::setDialogKeys(button_);
  column->addWidget(button_, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // A window too low for the form scrolls it rather than squeezing its fields.
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Round)),
                       .centreTitle = true,
                       .body = whiteScroll(body, QStringLiteral("changePassScroll")),
                       .bottomBar = new NavigationBarPage(prefs_)});
}

// Builds one field's block and stores its widgets in `field`. That record must outlive the block,
// because the eye's handler keeps its address; the page's own members do. `name` becomes the
// edit's object name and the stem of two more: passwordNuevo also gives passwordNuevoEye and
// passwordNuevoError.
QWidget* ChangePassPage::creaCampoPassword(Field& field, const QString& label, const QString& name) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::xs);

  auto* box = new RoundedPanel(8, theme::palette::grey200);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(theme::space::ml, theme::space::sm, theme::space::sm, theme::space::sm);
  row->setSpacing(theme::space::xs);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(ui::label(label, {11, QFont::DemiBold, theme::textMuted}, Qt::AlignLeft, true));
  field.edit = new QLineEdit;
  field.edit->setObjectName(name);
  field.edit->setEchoMode(QLineEdit::Password);
  field.edit->setFrame(false);
  field.edit->setMinimumHeight(28);
  ui::setLook(field.edit, ui::looks::bareLineEdit(QColor(), theme::type::subtitle));
  field.edit->setAccessibleName(label);
  texts->addWidget(field.edit);
  row->addLayout(texts, 1);
  field.eye = new QToolButton;
  field.eye->setObjectName(name + QStringLiteral("Eye"));
  field.eye->setAutoRaise(true);
  field.eye->setCursor(Qt::PointingHandCursor);
  field.eye->setIconSize(QSize(24, 24));
  field.eye->setToolTip(QStringLiteral("Mostrar u ocultar"));
  ui::setLook(field.eye, ui::looks::bareToolButton());
  row->addWidget(field.eye);
  // A click anywhere on the grey box puts the caret in its field.
  box->setFocusPolicy(Qt::ClickFocus);
  box->setFocusProxy(field.edit);
  column->addWidget(box);

  // Starts empty and hidden, so it takes no room under the box until btnCambiarPass has a message
  // for it.
  field.error = ui::label(QString(), {12, QFont::Normal, theme::error}, Qt::AlignLeft, true);
  field.error->setObjectName(name + QStringLiteral("Error"));
  field.error->hide();
  column->addWidget(field.error);

  // The handler copies this pointer. It stays valid as long as the page, which is also the
  // connection's context.
  Field* f = &field;
  field.eye->setIcon(QIcon(symbolIcon(QStringLiteral("eye"), 24, theme::textMuted)));
  connect(field.eye, &QToolButton::clicked, this, [this, f] { flip(*f); });
  return block;
}

// The symbol is the same eye in both states and its colour tells them apart: brand while the text
// is readable, muted while it is masked.
void ChangePassPage::flip(Field& field) {
  field.shown = !field.shown;
  field.edit->setEchoMode(field.shown ? QLineEdit::Normal : QLineEdit::Password);
  field.eye->setIcon(QIcon(symbolIcon(QStringLiteral("eye"), 24, field.shown ? theme::brand : theme::textMuted)));
}

// Empty text is tested first, so that it gets its own message rather than the one about length.
// Five characters are refused and six pass; spaces count like any other character.
std::optional<QString> ChangePassPage::validatePassword(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("El campo de password no puede ir vacio");
  if (text.size() < 6) return QStringLiteral("El password debe contener al menos 6 caracteres");
  return std::nullopt;
}

// The loop goes through both fields even after one has failed, so a single press shows every
// message due. A field that has become valid has its earlier message cleared and hidden.
void ChangePassPage::btnCambiarPass() {
  bool valid = true;
  for (Field* f : {&oldField_, &newField_}) {
    const std::optional<QString> message = validatePassword(f->edit->text());
    f->error->setText(message.value_or(QString()));
    f->error->setVisible(message.has_value());
    valid = valid && !message;
  }
  if (!valid) return;
  // Exactly as typed: no trimming.
  async::fireAndForget(changePass(oldField_.edit->text(), newField_.edit->text()), QStringLiteral("changePass"));
}

// The passwords come by value because the coroutine outlives the call: references to the caller's
// temporaries would dangle after the first suspension.
QCoro::Task<> ChangePassPage::changePass(QString oldPassword, QString newPassword) {
  // The page can be destroyed while the request is pending. `self` turns null then, and the local
  // copy of the provider keeps that object alive until the answer arrives. Members are read before
  // the wait, and after it only once `self` has been tested.
  QPointer<ChangePassPage> self(this);
  auto provider = provider_;
  std::optional<ApiResult<bool>> result;
  QString unanswered;
  try {
    auto task = provider->changePass(prefs_.getUserId(), oldPassword, newPassword);
    result.emplace(co_await task);
  } catch (const std::exception& e) {
    // No answer: said so; the page keeps what was typed. The request holds the passwords, so
    // its error is not printed.
    debugPrint(QStringLiteral("changePass: sin respuesta"));
    // `result` stays empty on this path, which is how the last alert tells no answer from a
    // refusal.
    unanswered = failureTextOf(e);
  }
  if (!self) co_return;
  Navigator* nav = Navigator::of(self);
  // A successful reply may still carry false, so both the status and the value must hold.
  const bool changed = result && result->isSuccess() && result->value();
  if (changed && nav) {
    // The navigator was fetched before this step because the page loses its route here. The
    // success alert then goes over whatever page is on top afterwards.
    if (Route* route = Route::of(self)) nav->removeRoute(route);
    if (Route* below = nav->top())
      muestraAlerta(below->content(), QStringLiteral("Cambio de password"),
                    QStringLiteral("Tu contraseña fue cambiada con exito :)"));
    co_return;
  }
  // The old password blamed only when the backend refused it; offline, a server error and no
  // answer say what they are.
  muestraAlerta(self, QStringLiteral("Cambio de password"),
                !result ? unanswered
                : result->isFailure()
                    ? result->failure()
                    : QStringLiteral("No se pudo cambiar la contraseña, posiblemente tu contraseña anterior esta incorrecta."));
}
