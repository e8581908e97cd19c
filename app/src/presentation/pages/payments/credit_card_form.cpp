/*
 * Takes the card details in four fields and draws a card picture that follows them. The form
 * reshapes number and expiry while they are typed; each text change, and each gain or loss of
 * focus in the CVV, ends in report(), which emits modelChanged with a fresh snapshot of the
 * fields. The preview receives such a snapshot through setModel, keeps it, starts the turn if the
 * CVV focus flag has changed, and paints one side from it. Neither class refers to the other, so
 * their owner has to connect modelChanged to setModel.
 */
#include "presentation/pages/payments/credit_card_form.h"

#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Separators are dropped as well, so the formatters can be fed their own output: "12/28" gives
// "1228", which formats to "12/28" again.
QString digitsOf(const QString& text) {
  QString d;
  for (QChar c : text)
    if (c.isDigit()) d += c;
  return d;
}

// The field is created without a parent; adding it to the form's layout hands it over to the form.
QLineEdit* cardField(const QString& hint) {
  auto* f = new QLineEdit;
  f->setPlaceholderText(hint);
  f->setMinimumHeight(44);
  QFont font = f->font();
  font.setPixelSize(15);
  f->setFont(font);
  ui::setLook(f,
              ui::underlined({.line = theme::disabled, .focus = theme::accent, .padV = 0, .padH = theme::space::xs}));
  return f;
}

QLabel* cardLabel(const QString& text) {
  return ui::label(text, {theme::type::bodyLarge, QFont::Normal, theme::accent}, Qt::AlignLeft, true);
}

}  // namespace

CreditCardForm::CreditCardForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("creditCardForm"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(theme::space::l, theme::space::s, theme::space::l, theme::space::s);
  col->setSpacing(theme::space::sm);

  number_ = cardField(QStringLiteral("XXXX XXXX XXXX XXXX"));
  number_->setObjectName(QStringLiteral("cardNumber"));
  // The echo mode hides only the display. text() still returns the real grouped digits, which the
  // formatter and the model rely on.
  number_->setEchoMode(QLineEdit::Password);
  number_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  expiry_ = cardField(QStringLiteral("XX/XX"));
  expiry_->setObjectName(QStringLiteral("cardExpiry"));
  expiry_->setInputMethodHints(Qt::ImhDigitsOnly);
  cvv_ = cardField(QStringLiteral("XXX"));
  cvv_->setObjectName(QStringLiteral("cardCvv"));
  cvv_->setEchoMode(QLineEdit::Password);
  cvv_->setMaxLength(4);
  // setValidator takes no ownership, so the validator gets the field as its parent and is deleted
  // with it.
  cvv_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), cvv_));
  cvv_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  holder_ = cardField(QString());
  holder_->setObjectName(QStringLiteral("cardHolder"));

  col->addWidget(cardLabel(QStringLiteral("NUMERO DE PLASTICO")));
  col->addWidget(number_);
  col->addSpacing(theme::space::s);
  col->addWidget(cardLabel(QStringLiteral("VENCIMIENTO")));
  col->addWidget(expiry_);
  col->addSpacing(theme::space::s);
  col->addWidget(cardLabel(QStringLiteral("CVV")));
  col->addWidget(cvv_);
  col->addSpacing(theme::space::s);
  col->addWidget(cardLabel(QStringLiteral("TITULAR DE LA TARJETA")));
  col->addWidget(holder_);
  col->addStretch();

  // Digits only, shown grouped or masked as they are typed.
  connect(number_, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString shown = groupedNumber(t);
    // Text already in its final shape is left alone, because setText moves the cursor to the end
    // and clears the undo history.
    if (shown != t) {
      // Unblocked, setText would run this handler again from inside itself and report one edit
      // twice. Other listeners to the field's textChanged miss the rewritten text too;
      // modelChanged carries it.
      const QSignalBlocker block(number_);
      number_->setText(shown);
    }
    report();
  });
  connect(expiry_, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString shown = maskedExpiry(t);
    if (shown != t) {
      const QSignalBlocker block(expiry_);
      expiry_->setText(shown);
    }
    report();
  });
  connect(cvv_, &QLineEdit::textChanged, this, &CreditCardForm::report);
  connect(holder_, &QLineEdit::textChanged, this, &CreditCardForm::report);
  // QLineEdit has no signal for gaining focus, so the form watches the field's events.
  cvv_->installEventFilter(this);
}

// A space goes in front of digits 5, 9, 13 and 17 and never at the end: "42424" gives "4242 4",
// and deleting the last digit leaves "4242 ", which shrinks to "4242". The spaces stay in the
// model, so a user of bare digits has to strip them.
QString CreditCardForm::groupedNumber(const QString& text) {
  const QString d = digitsOf(text).left(19);
  QString out;
  for (int i = 0; i < d.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += QLatin1Char(' ');
    out += d[i];
  }
  return out;
}

// With exactly two digits a slash is kept if typed but not added: "12" and "12/" stay as they are,
// "123" becomes "12/3". Adding it at once would make it impossible to delete, since Backspace on
// "12/" would bring it straight back.
QString CreditCardForm::maskedExpiry(const QString& text) {
  const QString d = digitsOf(text).left(4);
  if (d.size() <= 2) return d.size() == 2 && text.endsWith(QLatin1Char('/')) ? d + QLatin1Char('/') : d;
  return d.left(2) + QLatin1Char('/') + d.mid(2);
}

bool CreditCardForm::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed; the base class call lets it go on to the field. Focus changes no
  // text, so it needs its own report.
  if (watched == cvv_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    cvvFocused_ = event->type() == QEvent::FocusIn;
    report();
  }
  return QWidget::eventFilter(watched, event);
}

CreditCardModel CreditCardForm::model() const {
  // The values follow the member order of CreditCardModel, holder before CVV. All four are
  // strings, so a swap would still compile.
  return {number_->text(), expiry_->text(), holder_->text(), cvv_->text(), cvvFocused_};
}

void CreditCardForm::report() { emit modelChanged(model()); }

// ---- preview -------------------------------------------------------------------------------

CreditCardPreview::CreditCardPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("creditCardPreview"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  animation_.setDuration(500);
  animation_.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    turn_ = v.toReal();
    update();
  });
}

// Counts the digits first, then hides each one while more than four remain. "4242 4242 4242 4242"
// has 16, so twelve become stars: "**** **** **** 4242". Spaces stay, and a number of four digits
// or fewer shows in full.
QString CreditCardPreview::obscuredNumber(const QString& number) {
  QString out = number;
  int digitsLeft = 0;
  for (QChar c : number)
    if (c.isDigit()) ++digitsLeft;
  for (int i = 0; i < out.size(); ++i) {
    if (!out[i].isDigit()) continue;
    if (digitsLeft-- > 4) out[i] = QLatin1Char('*');
  }
  return out;
}

void CreditCardPreview::setModel(const CreditCardModel& model) {
  model_ = model;
  // Only a change of the flag starts a turn; otherwise each CVV keystroke would restart it.
  if (model.isCvvFocused != back_) {
    back_ = model.isCvvFocused;
    animation_.stop();
    // Starting at the current point lets an interrupted turn reverse without a jump: leaving the
    // CVV at 0.3 runs from 0.3 back to 0.
    animation_.setStartValue(turn_);
    animation_.setEndValue(back_ ? 1.0 : 0.0);
    animation_.start();
  }
  update();
}

void CreditCardPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The largest card of ratio 1.586 that fits inside the margins. At 340 x 200 the height decides:
  // 184 * 1.586 is about 292, less than 316.
  const qreal w = std::min<qreal>(width() - 24, (height() - 16) * 1.586);
  const QRectF card((width() - w) / 2, (height() - w / 1.586) / 2, w, w / 1.586);
  // The turn: the card narrows to its edge and widens again showing the other side.
  const qreal angle = turn_ * M_PI;
  const qreal scale = std::abs(std::cos(angle));
  p.translate(card.center());
  // Scaling between the two translations keeps the card's centre fixed. The floor avoids a zero
  // scale, which can't be inverted, when the card is edge-on.
  p.scale(std::max(scale, 0.001), 1.0);
  p.translate(-card.center());
  QPainterPath shape;
  shape.addRoundedRect(card, 12, 12);
  p.fillPath(shape, theme::palette::navy800);
  // The glass: a soft diagonal light over the colour.
  QLinearGradient glass(card.topLeft(), card.bottomRight());
  glass.setColorAt(0, theme::light(70));
  glass.setColorAt(0.45, theme::light(18));
  glass.setColorAt(1, theme::light(0));
  p.fillPath(shape, glass);
  p.setClipPath(shape);
  // The sides swap at the half turn, where the cosine is zero and the card is too thin for the
  // change to be seen.
  if (turn_ < 0.5)
    paintFront(p, card);
  else
    paintBack(p, card);
}

void CreditCardPreview::paintFront(QPainter& p, const QRectF& card) {
  // Offsets and font sizes are in units of a card 340 wide, so both sides scale with the widget; a
  // card 292 wide gives u of about 0.86. The minimum pixel sizes keep text legible on small cards.
  const qreal u = card.width() / 340.0;
  // The chip.
  const QRectF chip(card.left() + 24 * u, card.top() + 48 * u, 42 * u, 32 * u);
  QLinearGradient gold(chip.topLeft(), chip.bottomRight());
  gold.setColorAt(0, theme::palette::gold300);
  gold.setColorAt(1, theme::palette::gold700);
  p.setPen(Qt::NoPen);
  p.setBrush(gold);
  p.drawRoundedRect(chip, 5 * u, 5 * u);
  QFont f = font();
  f.setPixelSize(std::max(10, int(20 * u)));
  f.setBold(true);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5 * u);
  p.setFont(f);
  p.setPen(theme::surface);
  const QString number = model_.cardNumber.isEmpty() ? QStringLiteral("XXXX XXXX XXXX XXXX") : obscuredNumber(model_.cardNumber);
  p.drawText(QRectF(card.left() + 24 * u, card.top() + 98 * u, card.width() - 48 * u, 30 * u), Qt::AlignLeft | Qt::AlignVCenter,
             number);
  QFont small = font();
  small.setPixelSize(std::max(7, int(8 * u)));
  p.setFont(small);
  const QRectF thru(card.left() + card.width() * 0.42, card.top() + 136 * u, 34 * u, 22 * u);
  p.drawText(thru, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("VALID\nTHRU"));
  QFont expiry = font();
  expiry.setPixelSize(std::max(9, int(15 * u)));
  expiry.setBold(true);
  p.setFont(expiry);
  p.drawText(QRectF(thru.right() + 6 * u, thru.top(), 80 * u, thru.height()), Qt::AlignLeft | Qt::AlignVCenter,
             model_.expiryDate.isEmpty() ? QStringLiteral("MM/YY") : model_.expiryDate);
  QFont holder = font();
  holder.setPixelSize(std::max(9, int(15 * u)));
  holder.setBold(true);
  p.setFont(holder);
  const QString name = model_.cardHolderName.isEmpty() ? QStringLiteral("CARD HOLDER") : model_.cardHolderName.toUpper();
  const QRectF nameBox(card.left() + 24 * u, card.top() + 166 * u, card.width() - 48 * u, 22 * u);
  // Measured with the same font the painter uses, so the shortened name really fits the box.
  p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(holder).elidedText(name, Qt::ElideRight, int(nameBox.width())));
}

void CreditCardPreview::paintBack(QPainter& p, const QRectF& card) {
  const qreal u = card.width() / 340.0;
  p.fillRect(QRectF(card.left(), card.top() + 26 * u, card.width(), 40 * u), theme::palette::grey950);
  const QRectF strip(card.left() + 24 * u, card.top() + 90 * u, card.width() * 0.62, 34 * u);
  p.fillRect(strip, theme::palette::grey100);
  QFont f = font();
  f.setPixelSize(std::max(10, int(16 * u)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(theme::palette::black);
  // Only the length of the CVV reaches the screen: "123" is drawn as "***".
  const QString cvv = model_.cvvCode.isEmpty() ? QStringLiteral("XXX") : QString(model_.cvvCode.size(), QLatin1Char('*'));
  p.drawText(QRectF(strip.right() + 8 * u, strip.top(), 70 * u, strip.height()), Qt::AlignLeft | Qt::AlignVCenter, cvv);
  p.setPen(theme::light(160));
  QFont small = font();
  small.setPixelSize(std::max(7, int(9 * u)));
  p.setFont(small);
  p.drawText(QRectF(card.left() + 24 * u, strip.bottom() + 10 * u, card.width() - 48 * u, 18 * u), Qt::AlignLeft,
             QStringLiteral("CVV"));
}
