#include "presentation/pages/orders/order_actions.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/socket_service.h"
#include "data/remote/backend_api.h"
#include "domain/models/order_model.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "presentation/app_scope.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_parts.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

const OrderActions::Policy& OrderActions::policyOf(Place place) {
  // The only place where the dashboard's pane and the detail page part ways.
  static const Policy dashboard{
      .titleOffersAnswer = false,
      .gapAfterDate = 0,
      .linesShowTotals = false,
      .amountsFormatted = false,
      .subtotalNetOfRetention = false,
      .showsRetentionLine = true,
      .handOverNeedsOpenOrder = false,
      .gapBelowHandOver = 16,  // the button's own room above the bottom bar
      .twoColumnsWhenWide = false,
      .rebuildReads = true,
  };
  static const Policy detailPage{
      .titleOffersAnswer = true,
      .gapAfterDate = 10,
      .linesShowTotals = true,
      .amountsFormatted = true,
      .subtotalNetOfRetention = true,
      .showsRetentionLine = false,
      .handOverNeedsOpenOrder = true,
      .gapBelowHandOver = 10,
      .twoColumnsWhenWide = true,
      .rebuildReads = false,
  };
  return place == Place::Dashboard ? dashboard : detailPage;
}

namespace {

// A label of the dialogs: it wraps at the width it is given.
QLabel* plain(const QString& text, int pixelSize, bool bold = false, const QColor& color = theme::text,
              Qt::Alignment align = Qt::AlignLeft) {
  return ui::label(text, {pixelSize, bold ? QFont::Bold : QFont::Normal, color}, align, true);
}

// Why an answer did not reach the backend, in the data layer's words.
QString reasonOf(const RequestOutcome& outcome) {
  if (!outcome.sent) return backend::sinConexion();
  if (outcome.status == 400) return backend::sinDatos();
  return backend::errorServidor();
}

// A field of a few lines whose label sits inside it while it is empty and not being typed in,
// and above it otherwise: the words show once.
class AnswerField : public QWidget {
 public:
  explicit AnswerField(const QString& label) : label_(label) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::space::xxs);
    caption_ = plain(label, 12, false, theme::accent);
    caption_->setObjectName(QStringLiteral("answerCaption"));
    // The caption keeps its room while hidden, so the dialog does not jump.
    QSizePolicy keep = caption_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    caption_->setSizePolicy(keep);
    column->addWidget(caption_);
    edit_ = new QPlainTextEdit;
    edit_->setObjectName(QStringLiteral("answerText"));
    edit_->setTabChangesFocus(true);
    QFont f = edit_->font();
    f.setPixelSize(15);
    edit_->setFont(f);
    const int line = QFontMetrics(f).lineSpacing();
    edit_->setFixedHeight(3 * line + 16);  // three lines show, more scroll
    ui::setLook(edit_, ui::underlined({.focus = theme::accent,
                                       .width = 2,
                                       .focusWidth = 0,
                                       .padAll = theme::space::xxs,
                                       .kind = "QPlainTextEdit"}));
    column->addWidget(edit_);
    QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] { float_(); });
    edit_->installEventFilter(this);
    float_();
  }
  QPlainTextEdit* edit() const { return edit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == edit_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) float_();
    return QWidget::eventFilter(watched, e);
  }

 private:
  void float_() {
    const bool up = edit_->hasFocus() || !edit_->toPlainText().isEmpty();
    caption_->setVisible(up);
    edit_->setPlaceholderText(up ? QString() : label_);
  }

  QString label_;
  QLabel* caption_;
  QPlainTextEdit* edit_;
};

QCoro::Task<> sendAnswer(QPointer<OrderActions> self, std::shared_ptr<OrderProvider> orders,
                         QPointer<SocketService> socket, QString orderId, bool accept, QString text,
                         QPointer<QWidget> dialog, QPointer<QPushButton> button) {
  RequestOutcome outcome;
  QString unanswered;
  try {
    outcome = co_await orders->restaurantResponseOrder(orderId, accept, text);
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    unanswered = failureTextOfOrderChange(e);
  }
  if (button) button->setEnabled(true);
  if (!self) co_return;
  if (!unanswered.isEmpty() || !outcome.reachedBackend()) {
    // Not answered from here: its pending entry and the alert stay; the dialog keeps the text.
    // The page still reads again: the order may have been answered elsewhere, or this answer
    // arrived though its reply did not.
    muestraAlerta(self->page(), QStringLiteral("Importante"), unanswered.isEmpty() ? reasonOf(outcome) : unanswered);
    if (self->hooks().refresh) self->hooks().refresh();
    co_return;
  }
  // Only this order's entry: the alert goes on while another order waits.
  if (socket) socket->removePendingOrder(orderId);
  if (self && self->hooks().refresh) self->hooks().refresh();
  if (dialog) Navigator::closeRouteOf(dialog);
}

// "¡ORDEN LISTA!": green while the courier has not been told, grey once the flag is stored.
class OrderReadyButton : public QPushButton {
 public:
  OrderReadyButton(UserPreferencesRepositoryImpl& prefs, const QString& orderId) : prefs_(prefs), orderId_(orderId) {
    setObjectName(QStringLiteral("ordenLista"));
    setText(QStringLiteral("¡ORDEN LISTA!"));
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    setFont(f);
    setMinimumHeight(36);
    follow();
    connect(&prefs_, &UserPreferencesRepositoryImpl::orderReadyChanged, this, [this](const QString& id) {
      if (id == orderId_) follow();
    });
  }

 private:
  void follow() {
    const bool ready = prefs_.getIsOrderReady(orderId_);
    setEnabled(!ready);
    const QColor fg = ready ? theme::palette::grey600 : theme::surface;
    setIcon(QIcon(symbolIcon(QStringLiteral("check-circle"), 16, fg)));
    // Once told, a faint grey that does not change under the pointer.
    const QColor spent = theme::withAlpha(theme::palette::grey500, 26);
    ui::setLook(this, ui::chip({.fill = ready ? spent : theme::success,
                                .textColor = fg,
                                .radius = theme::radius::capsule,
                                .padV = theme::space::sm,
                                .padH = theme::space::l,
                                .hover = ready ? spent : theme::success.lighter(110)}));
  }

  UserPreferencesRepositoryImpl& prefs_;
  QString orderId_;
};

// Two buttons of equal width side by side, one above the other when the row is too narrow for
// both texts (the hand-over's "ENTREGAR Y ARCHIVAR" in a narrow window).
class ButtonRow : public QWidget {
 public:
  // Placed by hand: a layout of its own would answer the panel's height-for-width question
  // in its stead.
  ButtonRow(QPushButton* first, QPushButton* second) : first_(first), second_(second) {
    first->setParent(this);
    second->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  QSize sizeHint() const override { return {2 * buttonWidth() + kSpacing, rowHeight()}; }
  QSize minimumSizeHint() const override { return {buttonWidth(), rowHeight()}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return stacked(width) ? 2 * rowHeight() + kSpacing : rowHeight(); }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    const int h = rowHeight();
    if (stacked(width())) {
      first_->setGeometry(0, 0, width(), h);
      second_->setGeometry(0, h + kSpacing, width(), h);
    } else {
      const int w = (width() - kSpacing) / 2;
      first_->setGeometry(0, 0, w, h);
      second_->setGeometry(width() - w, 0, w, h);
    }
    QWidget::resizeEvent(e);
  }

 private:
  static constexpr int kSpacing = 12;
  int buttonWidth() const { return std::max(first_->sizeHint().width(), second_->sizeHint().width()); }
  int rowHeight() const {
    return std::max(first_->sizeHint().expandedTo(first_->minimumSize()).height(),
                    second_->sizeHint().expandedTo(second_->minimumSize()).height());
  }
  bool stacked(int width) const { return width < 2 * buttonWidth() + kSpacing; }
  QPushButton* first_;
  QPushButton* second_;
};

// A confirmation on a white rounded panel: the centred bold title "CONFIRMACIÓN", centred
// texts, and two buttons of equal width; "no" closes it with false.
struct Confirmation {
  QWidget* panel;
  QPushButton* yes;
};
Confirmation confirmation(const QString& name, const QStringList& lines, const QString& noText, const QString& noName,
                          const QString& yesText, const QString& yesName) {
  auto* panel = new order_parts::ScrollingPanel(20, 420);
  panel->setObjectName(name);
  QVBoxLayout* c = panel->column();
  c->setContentsMargins(theme::space::xl, theme::space::ml, theme::space::xl, theme::space::s);
  auto* t = plain(QStringLiteral("CONFIRMACIÓN"), 18, true, theme::text, Qt::AlignCenter);
  t->setObjectName(QStringLiteral("dialogTitle"));
  c->addWidget(t);
  c->addSpacing(theme::space::ml);
  for (int i = 0; i < lines.size(); ++i) {
    auto* l = plain(lines[i], 15, false, i == 0 ? theme::text : theme::textMuted, Qt::AlignCenter);
    l->setObjectName(QStringLiteral("dialogMessage"));
    c->addWidget(l);
    c->addSpacing(theme::space::sm);
  }
  c->addSpacing(theme::space::ml);
  QPushButton* no = dialogActionButton(noText, theme::line, theme::palette::black, 20);
  no->setObjectName(noName);
  QPushButton* yes = dialogActionButton(yesText, theme::brand, theme::surface, 20);
  yes->setObjectName(yesName);
  c->addWidget(new ButtonRow(no, yes));
  ui::setDialogKeys(yes, no);
  c->addSpacing(theme::space::s);
  QObject::connect(no, &QPushButton::clicked, panel, [panel] {
    if (Route* r = Route::of(panel)) r->navigator()->removeRoute(r, false);
  });
  return {panel, yes};
}

// The store outlives every page, so it is still there when the answer comes.
QCoro::Task<> sendOrderReady(QPointer<OrderActions> self, UserPreferencesRepositoryImpl& prefs,
                             std::shared_ptr<NotificationsProvider> notifications, OrderDetailModel order,
                             QPointer<QWidget> confirmation, QPointer<Route> wait) {
  const QString body = QStringLiteral("La orden #") + order.id + QStringLiteral(" de ") + order.restaurantName +
                       QStringLiteral(" te está esperando. ¡Ya puedes pasar por ella!");
  const qint64 city = prefs.getCiudadId();
  const qint64 courier = OrderActions::courierId(order);
  bool answered = false;
  ApiResult<NotificationsModel> result;
  QString unanswered;
  try {
    result = co_await notifications->createNotification(body, city, courier);
    answered = true;
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    unanswered = failureTextOfOrderChange(e);
  }
  const bool notified = answered && result.isSuccess();
  if (notified) co_await prefs.setIsOrderReady(order.id);  // the button follows the flag
  // The wait dialog, then the confirmation.
  if (wait) wait->navigator()->removeRoute(wait);
  const bool stillShown = !confirmation.isNull();
  if (confirmation) Navigator::closeRouteOf(confirmation);
  if (!self) co_return;
  if (notified) {
    if (self->policy().rebuildReads && self->hooks().refresh) self->hooks().refresh();
    if (stillShown) muestraAlerta(self->page(), QStringLiteral("¡Éxito!"), QStringLiteral("El repartidor ha sido notificado."));
    co_return;
  }
  // Without an answer the courier may have been told all the same.
  muestraAlerta(self->page(), QStringLiteral("Importante"),
                answered ? QStringLiteral("El repartidor no ha sido notificado. ") + result.failure() : unanswered);
}

QCoro::Task<> sendHandOver(QPointer<OrderActions> self, std::shared_ptr<OrderProvider> orders, QString orderId,
                           QPointer<QWidget> dialog, QPointer<QPushButton> button) {
  ApiResult<QString> result;
  QString unanswered;
  try {
    result = co_await orders->closePickupOrder(orderId);
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    unanswered = failureTextOfOrderChange(e);
  }
  if (button) button->setEnabled(true);
  if (!self) co_return;
  QWidget* page = self->page();
  if (!unanswered.isEmpty() || result.isFailure()) {
    // Not handed over as far as we know: the order stays where it was and the user is told.
    // A refusal closes the confirmation; without an answer it stays for another try.
    if (unanswered.isEmpty() && dialog) Navigator::closeRouteOf(dialog);
    if (page) muestraAlerta(page, QStringLiteral("Importante"), unanswered.isEmpty() ? result.failure() : unanswered);
    if (self->policy().rebuildReads && self->hooks().refresh) self->hooks().refresh();
    co_return;
  }
  if (!dialog || !page) {
    // Closed while the request ran: the page stays and shows what it knows.
    if (self->policy().rebuildReads && self->hooks().refresh) self->hooks().refresh();
    co_return;
  }
  Navigator* nav = Navigator::of(dialog);
  QPointer<Route> pageRoute = Route::of(page);
  Navigator::closeRouteOf(dialog);
  if (!nav) co_return;
  nav->pushNamed(QStringLiteral("home"));
  if (pageRoute) nav->removeRoute(pageRoute);
}

// The packaging field: a tap selects its whole text, so the next digit starts a new amount.
class PackagingField : public MoneyLineEdit {
 public:
  PackagingField() {
    setObjectName(QStringLiteral("empaqueField"));
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(QStringLiteral("0.00"));
    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    setFont(f);
    setFrame(false);
    ui::setLook(this, ui::looks::bareLineEdit(theme::text));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    MoneyLineEdit::mouseReleaseEvent(e);
    selectAll();
  }
  void focusInEvent(QFocusEvent* e) override {
    MoneyLineEdit::focusInEvent(e);
    QTimer::singleShot(0, this, [this] { selectAll(); });
  }
};

// The packaging dialog's heading: its title over an orange line, and what the amount does.
void addPackagingNotice(QVBoxLayout* c) {
  auto* title = plain(QStringLiteral("Agregar Empaque"), 20, true, theme::text, Qt::AlignCenter);
  title->setObjectName(QStringLiteral("dialogTitle"));
  c->addWidget(title);
  c->addSpacing(theme::space::ms);
  c->addWidget(ui::divider(theme::accent, 4));
  c->addSpacing(theme::space::ml);
  c->addWidget(plain(QStringLiteral("IMPORTANTE:"), 14, true, theme::danger, Qt::AlignCenter));
  c->addSpacing(theme::space::xs);
  auto* notice = plain(QStringLiteral("El monto capturado a continuación sumará al precio final del producto.\n"
                                      "Una vez aplicado el importe, la aplicación notificará al cliente y al "
                                      "repartidor sobre el cambio en su tarifa."),
                       14, false, theme::textStrong, Qt::AlignCenter);
  notice->setObjectName(QStringLiteral("dialogMessage"));
  c->addWidget(notice);
  c->addSpacing(18);
}

// The amount field on its light grey fill: label, "$" prefix, the amount.
QWidget* packagingBox(PackagingField** field) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("empaqueBox"));
  ui::styleCard(box, QStringLiteral("empaqueBox"), {.fill = theme::palette::grey125, .radius = theme::radius::small});
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(theme::space::m, theme::space::sm, theme::space::m, theme::space::sm);
  boxColumn->setSpacing(0);
  boxColumn->addWidget(
      plain(QStringLiteral("INGRESA EL IMPORTE"), 11, false, theme::palette::grey700, Qt::AlignCenter));
  auto* fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(theme::space::xs);
  auto* dollar = plain(QStringLiteral("$"), 20, true);
  *field = new PackagingField;
  fieldRow->addWidget(dollar);
  fieldRow->addWidget(*field, 1);
  fieldRow->addSpacing(dollar->sizeHint().width() + 4);  // keeps the amount centred
  boxColumn->addLayout(fieldRow);
  return box;
}

// Nothing for a valid amount, else why it is refused.
QString validatePackaging(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("El importe es requerido");
  if (CurrencyInputFormatter::centsOf(text) <= 0) return QStringLiteral("El importe debe ser mayor a cero");
  return {};
}

QString twoDecimals(qint64 cents) {
  return QString::number(cents / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QCoro::Task<> sendPackaging(QPointer<OrderActions> self, std::shared_ptr<OrderProvider> orders, QString orderId,
                            qint64 cents, QPointer<QWidget> dialog, QPointer<QPushButton> button) {
  const double amount = double(cents) / 100.0;
  ApiResult<bool> result;
  try {
    result = co_await orders->restaurantAddingEmpaque(orderId, amount);
  } catch (const std::exception& e) {
    // No answer: said over the dialog, which stays open with its text (or over the page).
    debugPrint(QString::fromUtf8(e.what()));
    if (button) button->setEnabled(true);
    if (self) muestraAlerta(self->page(), QStringLiteral("Importante"), failureTextOfOrderChange(e));
    co_return;
  }
  if (!self) co_return;
  if (result.isFailure()) {
    // Told also when the dialog was closed meanwhile: the amount shown is not the backend's.
    if (dialog) Navigator::closeRouteOf(dialog);
    muestraAlerta(self->page(), QStringLiteral("Importante"), result.failure());
    co_return;
  }
  // Closed meanwhile: the success is not shown (a closed dialog lives on until its deletion).
  if (!Navigator::isRouteOpen(dialog)) co_return;
  Navigator::closeRouteOf(dialog);
  emit self->packagingChanged(orderId, twoDecimals(cents));
  if (self && self->policy().rebuildReads && self->hooks().refresh) self->hooks().refresh();
  if (self)
    muestraAlerta(self->page(), QStringLiteral("Orden Actualizada"), QStringLiteral("Tu orden ha sido actualizada con éxito."));
}

}  // namespace

OrderActions::OrderActions(Place place, QWidget* page, UserPreferencesRepositoryImpl& prefs,
                           std::shared_ptr<OrderProvider> orders, std::shared_ptr<NotificationsProvider> notifications,
                           Hooks hooks)
    : QObject(page),
      place_(place),
      page_(page),
      prefs_(prefs),
      orders_(std::move(orders)),
      notifications_(std::move(notifications)),
      hooks_(std::move(hooks)) {}

qint64 OrderActions::courierId(const OrderDetailModel& order) {
  bool ok = false;
  const qint64 id = order.riderId.toLongLong(&ok);
  return ok && id > 0 ? id : 0;
}

bool OrderActions::orderReadyShown(const OrderDetailModel& order, bool loaded, bool delivery) {
  return loaded && delivery && order.hotelAccepted == int(OrderAcceptance::accepted) && order.status != 2 &&
         courierId(order) > 0;
}

bool OrderActions::packagingEditable(const OrderDetailModel& order) const {
  return prefs_.getCapturaEmpaque() && order.hotelAccepted == int(OrderAcceptance::accepted) && order.status != 2;
}

bool OrderActions::handOverShown(const OrderDetailModel& order, bool delivery) const {
  return !delivery && order.hotelAccepted == int(OrderAcceptance::accepted) &&
         (!policy().handOverNeedsOpenOrder || order.status != 2);
}

void OrderActions::crearEmergenteAceptar(const QString& orderId) { openAnswerDialog(orderId, true); }
void OrderActions::crearEmergenteRechazar(const QString& orderId) { openAnswerDialog(orderId, false); }

void OrderActions::openAnswerDialog(const QString& orderId, bool accept) {
  Navigator* nav = Navigator::of(page_);
  if (!nav) return;
  // Looked up without a subscription: the dialog does not follow the channel.
  QPointer<SocketService> socket;
  if (AppScope* scope = AppScope::of(page_)) socket = &scope->socketService();

  auto* panel = new order_parts::ScrollingPanel(16, 460);
  panel->setObjectName(accept ? QStringLiteral("aceptarDialog") : QStringLiteral("rechazarDialog"));
  QVBoxLayout* c = panel->column();
  c->setContentsMargins(theme::space::xl, theme::space::m, theme::space::xl, theme::space::s);
  auto* title = plain(accept ? QStringLiteral("Aceptar") : QStringLiteral("Rechazar"), 20, true);
  title->setObjectName(QStringLiteral("dialogTitle"));
  c->addWidget(title);
  c->addSpacing(theme::space::s);
  c->addWidget(ui::divider(theme::accent, 2));
  c->addSpacing(theme::space::m);
  auto* prompt = plain(accept ? QStringLiteral("Agrega algún comentario que quieras comunicar al repartidor.")
                              : QStringLiteral("El motivo de rechazo. Este mensaje llegara al cliente y servira para "
                                               "explicar porque no pudiste aceptar su pedido."),
                       15, false, theme::textStrong);
  prompt->setObjectName(QStringLiteral("dialogMessage"));
  c->addWidget(prompt);
  c->addSpacing(theme::space::m);
  auto* field = new AnswerField(accept ? QStringLiteral("Ejemplo: Recoger en 20 min...")
                                       : QStringLiteral("Ingresa tu motivo de rechazo"));
  c->addWidget(field);
  c->addSpacing(theme::space::l);
  QPushButton* send = accept ? order_parts::iconButton(QStringLiteral("check-circle"), QStringLiteral("ACEPTAR"),
                                                       theme::success, theme::surface, 20)
                             : order_parts::iconButton(QStringLiteral("x-circle"), QStringLiteral("RECHAZAR AHORA"),
                                                       theme::danger, theme::surface, 20);
  send->setObjectName(QStringLiteral("answerSend"));
  ui::setDialogKeys(send);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(send);
  c->addLayout(row);

  QPointer<OrderActions> self(this);
  QPointer<QWidget> dialog(panel);
  QPlainTextEdit* edit = field->edit();
  QPointer<QPushButton> button(send);
  connect(send, &QPushButton::clicked, panel, [self, socket, orderId, accept, edit, dialog, button] {
    if (!self || !button->isEnabled()) return;
    // One answer per press: the button waits for its request (a press after a failure sends
    // the answer again, as typed then).
    button->setEnabled(false);
    async::fireAndForget(
        sendAnswer(self, self->orders(), socket, orderId, accept, edit->toPlainText(), dialog, button),
        QStringLiteral("restaurantResponseOrder"));
  });
  nav->showDialog(panel, true, accept ? QStringLiteral("aceptar") : QStringLiteral("rechazar"));
  edit->setFocus();
}

void OrderActions::crearAgregarEmpaque(const QString& orderId) {
  Navigator* nav = Navigator::of(page_);
  if (!nav) return;
  auto* panel = new order_parts::ScrollingPanel(20, 440);
  panel->setObjectName(QStringLiteral("empaqueDialog"));
  QVBoxLayout* c = panel->column();
  c->setContentsMargins(28, theme::space::ml, 28, theme::space::ms);
  addPackagingNotice(c);
  PackagingField* field = nullptr;
  c->addWidget(packagingBox(&field));
  auto* error = plain(QString(), 12, false, theme::danger, Qt::AlignCenter);
  error->setObjectName(QStringLiteral("empaqueError"));
  c->addSpacing(theme::space::xs);
  c->addWidget(error);
  c->addSpacing(theme::space::ml);
  QPushButton* update = order_parts::iconButton(QStringLiteral("arrow-repeat"), QStringLiteral("ACTUALIZAR ORDEN"),
                                                theme::brand, theme::surface, 8, 13);
  ui::setLook(update, ui::looks::withPadding({update->styleSheet()}, 9, theme::space::xs));
  update->setObjectName(QStringLiteral("actualizarOrden"));
  ui::setDialogKeys(update);
  update->setFixedWidth(180);
  c->addWidget(update, 0, Qt::AlignHCenter);
  c->addSpacing(theme::space::sm);

  field->setText(packagingText_);
  error->setVisible(false);
  QPointer<OrderActions> self(this);
  // The page keeps what was typed for the next opening.
  // (amountChanged comes once the field shows the formatted amount.)
  connect(field, &MoneyLineEdit::amountChanged, this, [self, field] {
    if (self) self->packagingText_ = field->text();
  });
  // The field checks itself after each edit by the user; the button checks it again.
  auto showCheck = [field, error]() -> bool {
    const QString message = validatePackaging(field->text());
    error->setText(message);
    error->setVisible(!message.isEmpty());
    return message.isEmpty();
  };
  connect(field, &QLineEdit::textEdited, error, [showCheck] { showCheck(); });
  QPointer<QWidget> dialog(panel);
  QPointer<QPushButton> button(update);
  connect(update, &QPushButton::clicked, panel, [self, orderId, field, dialog, button, showCheck] {
    if (!self || !showCheck()) return;
    button->setEnabled(false);  // one request at a time
    async::fireAndForget(sendPackaging(self, self->orders(), orderId, field->cents(), dialog, button),
                         QStringLiteral("restaurantAddingEmpaque"));
  });
  nav->showDialog(panel, true, QStringLiteral("empaque"));
}

void OrderActions::confirmOrderReady(const OrderDetailModel& order) {
  Navigator* nav = Navigator::of(page_);
  if (!nav) return;
  const Confirmation c = confirmation(QStringLiteral("ordenListaDialog"),
                                      {QStringLiteral("¿Seguro que la orden está lista?"),
                                       QStringLiteral("Esto avisará al repartidor para que recoja lo antes posible.")},
                                      QStringLiteral("Cancelar"), QStringLiteral("cancelar"), QStringLiteral("Lista"),
                                      QStringLiteral("lista"));
  QPointer<QWidget> dialog(c.panel);
  QPointer<OrderActions> self(this);
  connect(c.yes, &QPushButton::clicked, c.panel, [self, order, dialog] {
    if (!self || !dialog) return;
    mostrarLoading(dialog, QStringLiteral("espere un momento..."));
    Navigator* n = Navigator::of(dialog);
    QPointer<Route> wait = n ? n->top() : nullptr;
    async::fireAndForget(sendOrderReady(self, self->preferences(), self->notifications(), order, dialog, wait),
                         QStringLiteral("createNotification"));
  });
  nav->showDialog(c.panel, true, QStringLiteral("ordenLista"));
}

void OrderActions::confirmHandOver(const OrderDetailModel& order) {
  Navigator* nav = Navigator::of(page_);
  if (!nav) return;
  const Confirmation c = confirmation(QStringLiteral("entregarDialog"), {QStringLiteral("¿Ya entregaste este pedido?")},
                                      QStringLiteral("NO, CANCELAR"), QStringLiteral("noCancelar"),
                                      QStringLiteral("ENTREGAR Y ARCHIVAR"), QStringLiteral("entregarArchivar"));
  QPointer<QWidget> dialog(c.panel);
  QPointer<OrderActions> self(this);
  const QString id = order.id;
  QPointer<QPushButton> yes(c.yes);
  connect(c.yes, &QPushButton::clicked, c.panel, [self, id, dialog, yes] {
    if (!self || !yes->isEnabled()) return;
    yes->setEnabled(false);  // one hand-over at a time
    async::fireAndForget(sendHandOver(self, self->orders(), id, dialog, yes), QStringLiteral("closePickupOrder"));
  });
  nav->showDialog(c.panel, true, QStringLiteral("entregar"));
}

QWidget* OrderActions::orderReadyButton(const OrderDetailModel& order, bool loaded, bool delivery) {
  if (!orderReadyShown(order, loaded, delivery)) return nullptr;
  auto* button = new OrderReadyButton(prefs_, order.id);
  QPointer<OrderActions> self(this);
  connect(button, &QPushButton::clicked, button, [self, order] {
    if (self) self->confirmOrderReady(order);
  });
  return button;
}
