/*
 * Takes a card payment for a fixed amount and records it with the backend. The page keeps a copy
 * of the form's latest model; pay() checks that copy and starts PaymentFlow::run, which charges
 * the card, records the charge and then opens the receipt. The id and date of a charge stay in the
 * page until the record succeeds, and a kept id makes the next run skip the charge. The flow holds
 * the page by QPointer and tests it after an await before touching it. Apart from that,
 * resizeEvent() picks a narrow or wide arrangement and build() moves the same widgets into it.
 */
#include "presentation/pages/payments/payment_resume_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/services/card_payment_service.h"
#include "domain/providers/transaction_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <optional>

namespace {

// "MM/YY" as two integers, or nothing.
std::optional<std::pair<int, int>> expiryOf(const QString& text) {
  // "04/27" gives (4, 27) and "4 / 2027" gives (4, 2027), as blanks around each number are
  // dropped. "0427" has one part and "04/" an empty second one, so both give nothing.
  const QStringList parts = text.split(QLatin1Char('/'));
  if (parts.size() != 2) return std::nullopt;
  bool okMonth = false, okYear = false;
  const int month = parts[0].trimmed().toInt(&okMonth);
  const int year = parts[1].trimmed().toInt(&okYear);
  if (!okMonth || !okYear) return std::nullopt;
  return std::make_pair(month, year);
}

// The promise that no second charge is made rests on run(), which goes straight to the record
// while the page keeps a payment id. A change there must keep this text true.
QString recordFailureText(const QString& reason, const QString& reference) {
  return QStringLiteral("Tu pago fue realizado con exito, pero no pudo registrarse en tu balance (") + reason +
         QStringLiteral("). Presiona PAGAR para intentar registrarlo de nuevo; no se hará otro cargo a tu tarjeta.\n\n"
                        "Referencia del pago: ") +
         reference;
}

}  // namespace

// The pay action, one step after the other; the page may go at any await.
struct PaymentFlow {
  // The parameters are taken by value because the coroutine outlives the call: its frame keeps the
  // services and the card details alive across the awaits.
  static QCoro::Task<> run(QPointer<PaymentResumePage> page, std::shared_ptr<StripeService> service,
                           std::shared_ptr<TransactionProvider> provider, CardDetails card, double amount) {
    // Read before the first await, while the page still exists: a QCoro task starts at once and
    // runs in the caller until it first suspends. Afterwards the page may be gone, so what is
    // needed later is copied out here.
    QPointer<Navigator> nav = Navigator::of(page);
    UserPreferencesRepositoryImpl& prefs = page->prefs_;  // outlives the page
    QString intent = page->unrecorded_;
    QString cutDate = page->unrecordedCutDate_;
    OpenRoute wait = ui::showWait(page);  // closed on every way out, an exception's too
    // Empty means no charge is waiting for its record. Otherwise the card step is skipped, and the
    // kept id and date are sent again.
    if (intent.isEmpty()) {
      const StripeCustomResponse outcome = co_await service->payit(PaymentResumePage::amountText(amount), card);
      // A refused charge leaves the page's kept id empty, so the next PAGAR tries the card again.
      if (!outcome.success) {
        wait.close();
        if (page)
          muestraAlerta(page, QStringLiteral("NOTIFICACION DE PAGO"), outcome.message.value_or(QStringLiteral("Error desconocido.")));
        co_return;
      }
      intent = outcome.paymentIntentId.value_or(QString());
      // Stamped once, right after the charge. A later retry sends this same date and not the time
      // of the retry.
      cutDate = payments_ui::dateTimeText();
      if (page) {
        // Kept until the backend has it: a retry records, it never charges again.
        page->unrecorded_ = intent;
        page->unrecordedCutDate_ = cutDate;
      }
    }
    QString failure;
    // An exception while recording becomes a failure text, so it takes the same way as a refusal
    // by the backend: the id stays kept and the user is told that the charge itself went through.
    try {
      const ApiResult<qint64> recorded = co_await provider->createTransaction(prefs.getRestaurantId(), intent, cutDate, amount);
      if (recorded.isFailure()) failure = recorded.failure();
    } catch (const std::exception& e) {
      debugPrint(QString::fromUtf8(e.what()));
      failure = QStringLiteral("sin respuesta del servidor");
    }
    // Closed before any alert, so that the message does not open together with the wait dialog.
    wait.close();
    if (!page) co_return;
    if (!failure.isEmpty()) {
      muestraAlerta(page, QStringLiteral("NOTIFICACION DE PAGO"), recordFailureText(failure, intent));
      co_return;
    }
    // Cleared only after the record succeeded, since an empty id is what lets the next run charge
    // the card.
    page->unrecorded_.clear();
    page->unrecordedCutDate_.clear();
    muestraAlerta(page, QStringLiteral("NOTIFICACION DE PAGO"), QStringLiteral("Tu pago fue realizado con exito."));
    // The receipt gets a list with the amount as text, the same shape that amountOf() reads.
    if (nav) nav->pushNamed(QStringLiteral("bill"), QVariantList{PaymentResumePage::amountText(amount)});
  }
};

PaymentResumePage::PaymentResumePage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument, QWidget* parent)
    : PaymentResumePage(prefs, argument, std::make_shared<StripeService>(), parent) {}

PaymentResumePage::PaymentResumePage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument,
                                     std::shared_ptr<StripeService> service, QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      argument_(argument),
      montoPagar_(amountOf(argument)),
      service_(std::move(service)),
      provider_(std::make_shared<TransactionProvider>()) {
  // The frame and an empty body are made here; the body gets its layout in build(), at the first
  // resize event.
  setObjectName(QStringLiteral("paymentResume"));
  QVBoxLayout* column = ui::framePage(this, {.leading = ui::backButton(payments_ui::squareButton())}).column;
  body_ = new QWidget;
  column->addWidget(body_, 1);

  // The form, the preview and the pay bar are created once and only moved by build(). Making them
  // there would lose the typed text and this connection at each change of arrangement.
  form_ = new CreditCardForm;
  preview_ = new CreditCardPreview;
  connect(form_, &CreditCardForm::modelChanged, this, &PaymentResumePage::onCreditCardModelChange);
  pay_ = crearBotonPago();
}

PaymentResumePage::~PaymentResumePage() = default;

double PaymentResumePage::amountOf(const QVariant& argument) {
  const QVariantList list = argument.toList();
  const QString text = list.isEmpty() ? argument.toString() : list.first().toString();
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

QString PaymentResumePage::amountText(double amount) {
  char buffer[64];
  // to_chars writes no closing zero, so the length comes from the end pointer. The shortest form
  // of a double fits well within the 64 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
  QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
  // A whole number gets ".0": 150 becomes "150.0", while 99.5 stays "99.5". Text with an exponent,
  // and "inf" or "nan" (both hold an "n"), is left as it is.
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
    text += QStringLiteral(".0");
  return text;
}

void PaymentResumePage::resizeEvent(QResizeEvent*) {
  const bool wide = width() > kWideAbove;
  // Builds at the first resize, then only when the width crosses the limit: 600 is still narrow,
  // 601 is wide. Other resizes are left to the layouts.
  if (!built_ || wide != wide_) {
    wide_ = wide;
    build();
  }
}

void PaymentResumePage::build() {
  built_ = true;
  // The form, the preview and the bar move into the new arrangement with what was typed.
  delete body_->layout();
  // Must come before the loop below. The form sits inside the old scroll area and the bar may sit
  // inside the old right column; still parented there, they would be destroyed with them.
  for (QWidget* w : {static_cast<QWidget*>(form_), static_cast<QWidget*>(preview_), pay_}) w->setParent(nullptr);
  // What remains is the old title, scroll area and right column, which are made anew below.
  // deleteLater() leaves the list of children unchanged while it is walked.
  for (QObject* child : body_->children())
    if (child->isWidgetType()) static_cast<QWidget*>(child)->deleteLater();

  QLabel* title = ui::label(QStringLiteral("PANTALLA DE PAGO"), {theme::type::body, QFont::Bold, theme::palette::black},
                            Qt::AlignCenter, true);
  QScrollArea* formScroll = payments_ui::verticalScroll(form_);
  if (!wide_) {
    auto* col = new QVBoxLayout(body_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(theme::space::sm);
    col->addWidget(title);
    // Sets both the minimum and the maximum height, so the wide arrangement has to set both again.
    preview_->setFixedHeight(200);
    col->addWidget(preview_);
    col->addWidget(formScroll, 1);
    col->addWidget(pay_);
  } else {
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(theme::space::xl, theme::space::ms, theme::space::xl, theme::space::ms);
    left->addWidget(title);
    left->addWidget(formScroll, 1);
    // The right column is fixed at 350 wide, so the form takes the width that is left.
    row->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    auto* rightHolder = new QWidget;
    rightHolder->setFixedWidth(350);
    auto* rightCol = new QVBoxLayout(rightHolder);
    rightCol->setContentsMargins(0, theme::space::lx, 0, 0);
    // 230 high where the column has room, lower in a low window: the bar stays below it.
    preview_->setMinimumHeight(150);
    preview_->setMaximumHeight(230);
    rightCol->addWidget(preview_, 1);
    rightCol->addStretch();
    rightCol->addWidget(pay_);
    right->addWidget(rightHolder);
    row->addLayout(right);
  }
}

QWidget* PaymentResumePage::crearBotonPago() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("payBar"));
  ui::setLook(bar, ui::looks::namedFill(bar->objectName(), theme::brand));
  bar->setFixedHeight(100);
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(theme::space::lx, theme::space::ms, theme::space::l, theme::space::ms);
  auto* totals = new QVBoxLayout;
  totals->setSpacing(theme::space::xs);
  QLabel* total = ui::label(QStringLiteral("TOTAL"), {theme::type::headline, QFont::Bold, theme::palette::black}, Qt::AlignLeft, true);
  total->setWordWrap(false);
  totals->addWidget(total);
  // Written once, as the amount does not change after construction; build() moves the bar without
  // making it again.
  QLabel* amount = ui::label(QStringLiteral("$ ") + formatNumbertoCurrency(montoPagar_) + QStringLiteral(" MXN"),
                             {theme::type::title, QFont::Normal, theme::surface}, Qt::AlignLeft, true);
  amount->setObjectName(QStringLiteral("payAmount"));
  amount->setWordWrap(false);
  totals->addWidget(amount);
  row->addLayout(totals, 1);
  auto* button = new QPushButton(QIcon(symbolIcon(QStringLiteral("credit-card"), 22, theme::palette::black)), QStringLiteral("PAGAR"));
  button->setObjectName(QStringLiteral("pagar"));
  button->setIconSize(QSize(22, 22));
  button->setCursor(Qt::PointingHandCursor);
  ui::setLook(button, ui::textButton({.color = theme::palette::black,
                                      .hover = theme::light(60),
                                      .padV = theme::space::s,
                                      .padH = theme::space::m,
                                      .radius = theme::radius::card,
                                      .px = theme::type::headline,
                                      .weight = 700}));
  connect(button, &QPushButton::clicked, this, &PaymentResumePage::pay);
  row->addWidget(button);
  return bar;
}

// pay() reads this copy and never asks the form, so the card that is charged is the one last shown
// in the preview.
void PaymentResumePage::onCreditCardModelChange(const CreditCardModel& model) {
  card_ = model;
  preview_->setModel(model);
}

// The checks run before anything is marked as started, so a rejected form can be sent again at
// once. They also apply when only the record is retried, although the card is not used then.
void PaymentResumePage::pay() {
  if (paying_) return;
  if (card_.cardHolderName.isEmpty() || card_.cardNumber.isEmpty() || card_.cvvCode.isEmpty() || card_.expiryDate.isEmpty()) {
    muestraAlerta(this, QStringLiteral("IMPORTANTE"), QStringLiteral("Todos los campos son obligatorios, favor de revisar"));
    return;
  }
  const auto expiry = expiryOf(card_.expiryDate);
  if (!expiry) {
    // A word joiner (shown as nothing) after the slash: lines may break after a slash, and
    // "MM/" and "AA" ended on two lines.
    muestraAlerta(this, QStringLiteral("IMPORTANTE"),
                  QStringLiteral("La fecha de vencimiento debe tener la forma MM/\u2060AA, favor de revisar"));
    return;
  }
  CardDetails details;
  details.number = card_.cardNumber;
  // The number goes to the service without its blanks: "1234 5678" becomes "12345678".
  details.number.remove(QLatin1Char(' '));
  details.expirationMonth = expiry->first;
  details.expirationYear = expiry->second;
  details.cvc = card_.cvvCode;
  // Set only after the checks, because their early returns would leave it set and block every
  // later press.
  paying_ = true;
  QPointer<PaymentResumePage> self(this);
  // Captures nothing and takes all it needs as parameters. The lambda object is gone when pay()
  // returns, and captures would go with it, while parameters are kept in the coroutine's frame.
  auto run = [](QPointer<PaymentResumePage> page, std::shared_ptr<StripeService> service,
                std::shared_ptr<TransactionProvider> provider, CardDetails card, double amount) -> QCoro::Task<> {
    try {
      co_await PaymentFlow::run(page, std::move(service), std::move(provider), std::move(card), amount);
    } catch (const std::exception& e) {
      debugPrint(QString::fromUtf8(e.what()));  // the flow's wait dialog closed as it ended
    }
    // Reached after a normal end and after a caught exception alike, so PAGAR works again either
    // way. The flag is released before the signal, so a slot may call pay() again.
    if (!page) co_return;
    page->paying_ = false;
    emit page->payFinished();
  };
  async::fireAndForget(run(self, service_, provider_, details, montoPagar_), QStringLiteral("pay"));
}
