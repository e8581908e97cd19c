/*
 * Switches one control between three stacked views: a spinner, the toggle and an offline notice
 * with a retry button. Each rebuild shows the spinner and starts a reachability check, whose
 * result picks one of the other two. A tap on the toggle only asks for a change: opening goes
 * straight to changeStatus, closing goes through a dialog first. An accepted change puts the
 * backend's answer in online_, then rebuilds and calls the host. Both coroutines can outlast the
 * page, so they test a QPointer to it after waiting, before touching members.
 */
#include "presentation/widgets/switch_button_page.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/bloc/switch_button_bloc.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/progress_indicators.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>

#include <exception>

namespace {

QLabel* boldLabel(QWidget* parent) {
  return ui::styleLabel(new QLabel(parent), {theme::type::small, QFont::Bold, theme::palette::black});
}

// The row of one of the control's views: its label and control, tight together.
QHBoxLayout* statusRow(QWidget* view) {
  auto* row = new QHBoxLayout(view);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(2);
  return row;
}

// Without an AppScope for the widget the event is dropped silently.
void sendToBloc(QWidget* w, bool online) {
  if (AppScope* scope = AppScope::of(w))
    scope->switchButtonBloc().add(std::make_shared<SwitchStatusEvent>(online));
}

}  // namespace

SwitchButtonPage::SwitchButtonPage(UserPreferencesRepositoryImpl& prefs, std::function<void(bool)> onStatusChanged,
                                   QWidget* parent)
    : SwitchButtonPage(prefs, std::move(onStatusChanged), ShellServices::real(), parent) {}

// online_ is read through prefs_, which works because the class declares prefs_ first. The page
// keeps only a reference, so the repository must outlive it.
SwitchButtonPage::SwitchButtonPage(UserPreferencesRepositoryImpl& prefs, std::function<void(bool)> onStatusChanged,
                                   ShellServices services, QWidget* parent)
    : QWidget(parent),
      onStatusChanged_(std::move(onStatusChanged)),
      services_(std::move(services)),
      prefs_(prefs),
      online_(prefs_.getEstatusRestaurante()) {
  setObjectName(QStringLiteral("SwitchButtonPage"));
  // Must come before rebuild(), which goes through label_, toggle_ and stack_ without checking
  // them.
  build();
  sendToBloc(this, online_);
  rebuild();
}

void SwitchButtonPage::build() {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  auto* checking = new QWidget(this);
  auto* checkingRow = new QHBoxLayout(checking);
  checkingRow->setContentsMargins(0, 0, 0, 0);
  checkingRow->addWidget(new CircularProgressIndicator(checking, 3), 0, Qt::AlignCenter);
  // The views are added in the order of the View enum, because showView() uses the enum's value as
  // the stack index: Checking 0, Switch 1, Offline 2.
  stack_->addWidget(checking);

  auto* online = new QWidget(this);
  QHBoxLayout* onlineRow = statusRow(online);
  onlineRow_ = onlineRow;
  label_ = boldLabel(online);
  label_->setObjectName(QStringLiteral("switchLabel"));
  onlineRow->addWidget(label_);
  toggle_ = new ToggleSwitch(online);
  toggle_->setObjectName(QStringLiteral("switchToggle"));
  toggle_->setControlled(true);
  connect(toggle_, &ToggleSwitch::requested, this, &SwitchButtonPage::onToggleRequested);
  onlineRow->addWidget(toggle_);
  onlineRow->addStretch();
  stack_->addWidget(online);

  auto* offline = new QWidget(this);
  QHBoxLayout* offlineRow = statusRow(offline);
  offlineRow_ = offlineRow;
  QLabel* offlineLabel = boldLabel(offline);
  offlineLabel->setObjectName(QStringLiteral("switchOfflineLabel"));
  offlineLabel->setText(QStringLiteral(" SIN CONEXION A INTERNET "));
  offlineRow->addWidget(offlineLabel);
  retry_ = new QToolButton(offline);
  retry_->setObjectName(QStringLiteral("switchRetry"));
  retry_->setCursor(Qt::PointingHandCursor);
  retry_->setIcon(QIcon(appIcon(AppIcon::Refresh, 24, theme::brand)));
  retry_->setIconSize(QSize(24, 24));
  retry_->setAutoRaise(true);
  retry_->setToolTip(QStringLiteral("Reintentar"));
  connect(retry_, &QToolButton::clicked, this, &SwitchButtonPage::rebuild);
  offlineRow->addWidget(retry_);
  offlineRow->addStretch();
  stack_->addWidget(offline);

  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchButtonPage::setContentAlignment(Qt::Alignment alignment) {
  const bool right = alignment & Qt::AlignRight;
  for (QHBoxLayout* row : {onlineRow_, offlineRow_}) {
    // The old stretch must go first, or a change of side would leave one at each end and centre
    // the content. Counting down keeps the remaining indexes valid as items are taken out;
    // takeAt() hands over ownership, hence the delete.
    for (int i = row->count() - 1; i >= 0; --i)
      if (row->itemAt(i)->spacerItem()) delete row->takeAt(i);
    // Index 0 puts the stretch before the content and pushes it right; -1 appends it and keeps the
    // content left.
    row->insertStretch(right ? 0 : -1);
    // Flush with the box's edge on the aligned side.
    row->setContentsMargins(right ? 4 : 0, 0, right ? 0 : 4, 0);
  }
}

void SwitchButtonPage::showView(View v) {
  view_ = v;
  label_->setText(online_ ? QStringLiteral("ABIERTO: ") : QStringLiteral("CERRADO: "));
  toggle_->setChecked(online_);
  stack_->setCurrentIndex(int(v));
  // Keep the control's size steady between its views.
  QSize s;
  // Takes the largest width and height over all the views, not just the current one. Hints of
  // 36x36, 130x24 and 220x28 give 220x36, which the 40x40 minimum turns into 220x40. The label's
  // text is set earlier because it counts in its view's hint.
  for (int i = 0; i < stack_->count(); ++i) s = s.expandedTo(stack_->widget(i)->sizeHint());
  setFixedSize(s.expandedTo(QSize(40, 40)));
}

void SwitchButtonPage::rebuild() {
  showView(View::Checking);
  async::fireAndForget(checkConnection(), QStringLiteral("SwitchButtonPage"));
}

QCoro::Task<> SwitchButtonPage::checkConnection() {
  QPointer<SwitchButtonPage> self(this);
  // Numbers this check so that only the latest one may choose the view: if a retry raises
  // generation_ from 4 to 5, the check holding 4 ends without a change.
  const int generation = ++generation_;
  // Copied into the coroutine's frame, so the callable survives the page while the check waits. An
  // empty one leaves reachable false and leads to the offline view.
  auto isConnected = services_.isConnected;
  bool reachable = false;
  try {
    if (isConnected) reachable = co_await isConnected();
  } catch (const std::exception&) {
    reachable = false;
  }
  if (!self || generation != generation_) co_return;
  showView(reachable ? View::Switch : View::Offline);
}

void SwitchButtonPage::onToggleRequested(bool value) {
  // Taps are ignored while a change is under way or another view is up.
  if (changing_ || view_ != View::Switch) return;
  if (value)
    async::fireAndForget(changeStatus(true), QStringLiteral("switchMode"));
  else
    askDisconnect();
}

void SwitchButtonPage::askDisconnect() {
  ui::ConfirmDialog d;
  d.title = QStringLiteral("Desconexión temporal");
  d.message = QStringLiteral("Usa esta opción cuando quieras desconectarte de manera temporal para "
                             "evitar recibir pedidos.\nConéctate nuevamente cuando estés listo.\n\n"
                             "¿Estás seguro de que deseas continuar?");
  d.confirmText = QStringLiteral("Desconectar");
  d.confirmFill = theme::palette::red400;
  d.name = QStringLiteral("disconnectDialog");
  d.routeName = QStringLiteral("disconnect");
  d.cancelName = QStringLiteral("cancelar");
  d.confirmName = QStringLiteral("desconectar");
  QPointer<SwitchButtonPage> self(this);
  ui::showConfirmDialog(this, d, [self](QPointer<QWidget> dialog) {
    // The page may be gone by the time the dialog is answered. The dialog closes without awaiting
    // the change.
    if (self) async::fireAndForget(self->changeStatus(false), QStringLiteral("switchMode"));
    if (dialog) Navigator::closeRouteOf(dialog);
  });
}

QCoro::Task<> SwitchButtonPage::changeStatus(bool flag) {
  // Tested again here because another change may have started while the dialog was open.
  if (changing_) co_return;
  QPointer<SwitchButtonPage> self(this);
  changing_ = true;
  auto switchMode = services_.switchMode;  // lives in this frame while the request runs
  std::optional<ApiResult<bool>> result;
  try {
    result.emplace(co_await switchMode(prefs_.getRestaurantId(), flag));
  } catch (const std::exception& e) {
    // No answer, or not the expected one: nothing changes, and it is said as a refusal is (a
    // restaurant that believes it closed would stay open).
    debugPrint(QStringLiteral("switchMode: ") + QString::fromUtf8(e.what()));
    result.emplace(ApiResult<bool>::failure(failureTextOf(e)));
  }
  if (!self) co_return;
  // Cleared before the result is examined, so a refusal leaves the toggle usable. online_ is
  // untouched in that case and the old state stays on show.
  changing_ = false;
  if (result->isFailure()) {
    muestraAlerta(this, QStringLiteral("Importante"), result->failure());
    co_return;
  }
  // The backend's own state is what the switch shows from now on.
  const bool now = result->value();
  sendToBloc(this, now);
  // Saved only if closing was asked for and the backend says closed. If it answers true to a
  // request to close, no time is stored and the switch shows open.
  if (!flag && !now) saveClosingTime();
  // Set before rebuild(), which takes the label and toggle position from it.
  online_ = now;
  rebuild();
  if (onStatusChanged_) onStatusChanged_(now);
}

void SwitchButtonPage::saveClosingTime() {
  prefs_.setRawInt(QStringLiteral("saveClosingTime"), UserPreferencesRepositoryImpl::nowMillis());
}
