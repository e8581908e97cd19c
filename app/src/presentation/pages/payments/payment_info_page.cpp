/*
 * Shows the ways to pay as fixed text, followed by the bank accounts to pay into. The constructor
 * builds the layout with an empty accounts_ slot and then starts a single read for the city id
 * held in the preferences. When the answer arrives, showInfo fills the slot with one or two boxes
 * made by accountBox. Each row of a box has a button that passes its value to copyValue.
 */
#include "presentation/pages/payments/payment_info_page.h"

#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/tax_payment_info_provider.h"
#include "presentation/pages/payments/payments_ui.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/read_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* justified(const QString& text, bool bold) {
  return ui::label(text, {theme::type::small, bold ? QFont::Bold : QFont::Normal, theme::palette::black},
                   Qt::AlignJustify | Qt::AlignVCenter, true);
}

// An account's text comes from outside: one with no break in it (a long run of digits) is cut
// at the box's edge instead of widening the box, whose shadow would blur all of its width.
QLabel* withinBox(QLabel* label) {
  // Starting from the label's own policy keeps its vertical part and its height-for-width flag,
  // which wrapping text needs to get its full height.
  QSizePolicy policy = label->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  label->setSizePolicy(policy);
  return label;
}

}  // namespace

PaymentInfoPage::PaymentInfoPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(std::make_shared<TaxPaymentInfoProvider>()) {
  setObjectName(QStringLiteral("PaymentInfoPage"));
  QVBoxLayout* column = ui::framePage(this, {.leading = ui::backButton(payments_ui::squareButton())}).column;
  column->addWidget(ui::label(QStringLiteral("INFORMACIÓN DE PAGO"), {theme::type::small, QFont::Bold, theme::palette::black},
                              Qt::AlignCenter, true));

  auto* content = new QWidget;
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  auto* holder = new ui::CentredColumnHolder(560, 12);
  QVBoxLayout* col = holder->column();
  col->setSpacing(theme::space::ms);
  col->addWidget(ui::assetImageOfWidth(QStringLiteral("lib/src/assets/card.png"), 220), 0, Qt::AlignHCenter);
  col->addWidget(ui::divider(theme::palette::black));
  col->addWidget(justified(QStringLiteral("Existen 3 Formas de pago:\n"), true));
  col->addWidget(justified(QStringLiteral("1. Desde tu app de comercio, en el balance aparece el botón de pago (El "
                                          "monto debera ser mayor a $20)."),
                           false));
  col->addWidget(justified(QStringLiteral("2. Transferir desde cualquier app de banco a la cuenta de suministro "
                                          "(Enviar comprobante de pago)."),
                           false));
  col->addWidget(justified(QStringLiteral("3. Ir a BBVA al cajero o ventanilla usando el número de cuenta (Enviar "
                                          "comprobante de pago)."),
                           false));
  // Holds the place between the instructions and the reminder, so boxes that arrive later land
  // there without moving the other entries of the column.
  accounts_ = new QVBoxLayout;
  accounts_->setContentsMargins(0, theme::space::sm, 0, theme::space::sm);
  accounts_->setSpacing(theme::space::l);
  col->addLayout(accounts_);
  QLabel* reminder = ui::label(QStringLiteral("Recuerda enviar tu comprobante de pago al área comercial o al correo ") +
                                   AppConfig::instance().contactEmail() + QStringLiteral("."),
                               {theme::type::bodyLarge, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true);
  reminder->setObjectName(QStringLiteral("paymentInfoReminder"));
  col->addWidget(reminder);
  col->addStretch();
  contentLayout->addWidget(payments_ui::verticalScroll(holder));

  read_ = new ReadView(QStringLiteral("Error al consultar la información"), content);
  read_->setObjectName(QStringLiteral("paymentInfoRead"));
  column->addWidget(read_, 1);

  // The one read of the page.
  QPointer<PaymentInfoPage> self(this);
  auto provider = provider_;
  read_->read<TaxPaymentInfoModel>(provider->getPaymentInfo(prefs_.getCiudadId()),
                                   [self](const TaxPaymentInfoModel& info) {
                                     // The QPointer turns null once the page is destroyed, so an
                                     // answer that comes after that is dropped instead of reaching
                                     // deleted widgets.
                                     if (self) self->showInfo(info);
                                   });
}

PaymentInfoPage::~PaymentInfoPage() = default;

// The second account counts only if all four of its fields are filled; with one of them empty, the
// whole box is left out rather than shown with a gap. The first account has no such test and gets
// its box in any case.
bool PaymentInfoPage::hasSeconsCard(const TaxPaymentInfoModel& i) {
  return !i.card2AccountHolder.isEmpty() && !i.card2AccountNumber.isEmpty() && !i.card2ClabeNumber.isEmpty() &&
         !i.card2CardNumber.isEmpty();
}

void PaymentInfoPage::showInfo(const TaxPaymentInfoModel& info) {
  data_ = info;
  // Emptying the slot first makes a further call replace the boxes instead of adding more below
  // them.
  ui::clearLayout(accounts_);
  // The arguments go holder, card, CLABE, account. All are strings, so a swap would compile and
  // put a number under the wrong title, where the payer would copy it.
  accounts_->addWidget(
      accountBox(info.card1AccountHolder, info.card1CardNumber, info.card1ClabeNumber, info.card1AccountNumber, 1));
  if (hasSeconsCard(info))
    accounts_->addWidget(
        accountBox(info.card2AccountHolder, info.card2CardNumber, info.card2ClabeNumber, info.card2AccountNumber, 2));
}

// Builds one account's box: the holder on top, then three rows of title, value and copy button.
// The number only tells the boxes apart in the text given to ui::card, "account1" or "account2".
// The caller places the returned box in a layout.
QWidget* PaymentInfoPage::accountBox(const QString& holder, const QString& card, const QString& clabe,
                                     const QString& account, int number) {
  QFrame* box = ui::card(QStringLiteral("account%1").arg(number),
                         {.radius = theme::radius::box, .shadowBlur = 18, .shadowOffset = 3, .shadowAlpha = 40});
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(18, theme::space::ml, theme::space::ms, theme::space::ms);
  col->setSpacing(theme::space::s);
  QLabel* holderLabel = withinBox(ui::label(holder, {theme::type::caption, QFont::DemiBold, theme::textMuted}, Qt::AlignLeft, true));
  holderLabel->setObjectName(QStringLiteral("accountHolder"));
  col->addWidget(holderLabel);
  // The order here is the order on screen; a further pair would get its divider and copy button
  // from the loop below.
  const QList<QPair<QString, QString>> rows{
      {QStringLiteral("Número de tarjeta"), card},
      {QStringLiteral("CLABE"), clabe},
      {QStringLiteral("Número de cuenta"), account},
  };
  for (int i = 0; i < rows.size(); ++i) {
    // Dividers go between rows only, so three rows get two.
    if (i > 0) col->addWidget(ui::divider(theme::line));
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(theme::space::xxs);
    texts->addWidget(ui::label(rows[i].first, {theme::type::body, QFont::DemiBold, theme::textMuted}, Qt::AlignLeft, true));
    QLabel* value = withinBox(ui::label(rows[i].second, {17, QFont::Bold, theme::text}, Qt::AlignLeft, true));
    // The name repeats in each row and box, as does that of the copy button, so a lookup by name
    // has to use findChildren and pick by position; findChild would return just one match.
    value->setObjectName(QStringLiteral("accountValue"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(value);
    // The stretch gives the texts all the width the button leaves. The value label asks for no
    // width of its own, so it depends on this share, and the button stays at the right edge.
    row->addLayout(texts, 1);
    QToolButton* copy = symbolButton(QStringLiteral("clipboard"), 22, theme::danger, QStringLiteral("Copiar"));
    copy->setObjectName(QStringLiteral("copyButton"));
    // The click comes long after rows has gone out of scope, so the lambda keeps its own copy of
    // the value.
    const QString v = rows[i].second;
    connect(copy, &QToolButton::clicked, this, [this, v] { copyValue(v); });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    col->addLayout(row);
  }
  return box;
}

// Receives the full string of the row, not the label's visible part, so a number cut off at the
// box's edge is still passed on whole.
void PaymentInfoPage::copyValue(const QString& value) { copyToClipboard(this, value); }
