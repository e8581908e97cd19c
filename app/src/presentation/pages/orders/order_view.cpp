/*
 * Shows one order in full: title, customer and courier cards, items, payment and a hand-over
 * button, laid out in one column or two. setOrder works out the payment lines, stores the order
 * and calls render, which compares a key for each block and builds again just the blocks whose key
 * changed. When a block or the shape changes, arrange moves the blocks into a new container and
 * carries the scroll positions over. OrderActions supplies the policy that decides what is shown,
 * and receives the taps. A change of size can call arrange without render, so both make the same
 * two layout tests.
 */
#include "presentation/pages/orders/order_view.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "domain/models/order_model.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/focus_keeper.h"
#include "presentation/ui/headings.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/launchers.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/flip_card.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/network_image.h"

#include <QFrame>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The narrow strip of a card: a label turned a quarter turn anticlockwise.
class StripLabel : public QWidget {
 public:
  // The text is painted, so no child label holds it; the "label" property makes it readable from
  // outside.
  StripLabel(const QString& label, const QColor& background) : label_(label), background_(background) {
    setFixedWidth(40);
    setObjectName(QStringLiteral("cardKind"));
    setProperty("label", label);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), background_);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(theme::text);
    // After the move to the bottom left corner and the quarter turn, a point (x, y) lands at (y,
    // height - x). The text's rectangle therefore swaps the sides: a strip 40 wide and 86 high is
    // drawn as 86 by 40, and its point (10, 0) lands at (0, 76).
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  QColor background_;
};

// An arrow on a coloured strip at a card's edge.
QLabel* arrowStrip(const QString& symbol, const QColor& background) {
  auto* l = new QLabel;
  l->setFixedWidth(40);
  l->setAlignment(Qt::AlignCenter);
  l->setPixmap(symbolIcon(symbol, 20, theme::surface));
  l->setAutoFillBackground(true);
  ui::setLook(l, ui::looks::fill(background));
  return l;
}

// The picture in a white circle of radius 20 inside an orange ring of radius 22.
class RingedPicture : public QWidget {
 public:
  explicit RingedPicture(NetworkImage* image) : image_(image) {
    setFixedSize(44, 44);
    // Setting the parent hands the picture over to this widget, which deletes it; the geometry
    // leaves 2 pixels of the ring visible on each side.
    image_->setParent(this);
    image_->setGeometry(2, 2, 40, 40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::accent);
    p.drawEllipse(rect());
    p.setBrush(theme::surface);
    p.drawEllipse(QRect(2, 2, 40, 40));
  }

 private:
  NetworkImage* image_;
};

// An order line: the name takes the free width beside the quantity and the amount; where that
// leaves the name too little room (a narrow pane), the quantity and the amount go under it.
class ItemLine : public QWidget {
 public:
  // Called once the row's layout is complete. Until then resizeEvent leaves the direction alone,
  // because it has nothing to measure.
  void setParts(QBoxLayout* inner, QWidget* amounts) {
    inner_ = inner;
    amounts_ = amounts;
  }

 protected:
  // Chooses between beside and below from the width the name would get. With 200 between the
  // margins, a spacing of 8 and amounts 90 wide, the name has 200 - 16 - 8 - 90 = 86, less than
  // kMinNameWidth, so the amounts go under it; at 240 it has 126 and they stay beside it. The sum
  // assumes the side-by-side form even when the row is stacked, so the choice does not depend on
  // the present direction.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (!inner_ || !amounts_) return;
    const QMargins m = layout()->contentsMargins();
    // The dot and the spacing around it stand before the name.
    const int nameRoom = width() - m.left() - m.right() - 16 - inner_->spacing() - amounts_->sizeHint().width();
    const auto direction = nameRoom < kMinNameWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (inner_->direction() != direction) inner_->setDirection(direction);
  }

 private:
  static constexpr int kMinNameWidth = 110;
  QBoxLayout* inner_ = nullptr;
  QWidget* amounts_ = nullptr;
};

class Dot : public QWidget {
 public:
  explicit Dot(const QColor& color) : color_(color) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
  }

 private:
  QColor color_;
};

// A row that answers a tap anywhere on it; without an action it is a plain row.
class TapRow : public ui::TapArea {
 public:
  // onTap is copied into the base, not moved, because the body still tests it. An empty function
  // takes away the hand cursor and the keyboard focus, so a row that does nothing does not look or
  // act like a button.
  explicit TapRow(std::function<void()> onTap) : ui::TapArea(onTap) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (onTap) return;
    unsetCursor();
    setFocusPolicy(Qt::NoFocus);
  }
};

QFrame* bordered(const QString& name) { return ui::card(name, {.radius = 0, .border = theme::line}); }

QString money(double value) { return formatNumbertoCurrency(value); }

double feeOf(const OrderDetailModel& order) {
  // A missing retention counts as nothing withheld.
  return order.restaurantFeePayment.isEmpty() ? 0.0 : order.orderrestaurant_fee_paymentDouble();
}

// Opens the number in a dialog on the navigator that context belongs to; without one nothing is
// built, so no panel is left without an owner. Kind 1 names the customer and any other kind the
// courier.
void showPhone(QWidget* context, int kind, const QString& phone) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  const QString title = QStringLiteral("Teléfono del ") + (kind == 1 ? QStringLiteral("cliente") : QStringLiteral("repartidor"));
  QWidget* panel = dialogPanel(title, cleanPhone(phone));
  panel->setObjectName(QStringLiteral("phoneDialog"));
  if (auto* message = panel->findChild<QLabel*>(QStringLiteral("dialogMessage"))) {
    // Selectable by mouse and keyboard, so that the number can be copied where the device cannot
    // call.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont f = message->font();
    f.setPixelSize(22);
    f.setBold(true);
    message->setFont(f);
  }
  QPushButton* ok = dialogActionButton(QStringLiteral("OK"), theme::brand, theme::surface, 8);
  ok->setObjectName(QStringLiteral("phoneOk"));
  // The panel is the connection's context, so the handler goes away with it and its pointer cannot
  // outlive the panel.
  QObject::connect(ok, &QPushButton::clicked, panel, [panel] { Navigator::closeRouteOf(panel); });
  ui::setDialogKeys(ok);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  nav->showDialog(panel, true, QStringLiteral("phone"));
}

// The picture of a card's front: the customer's placeholder, or the courier's photo.
NetworkImage* cardPicture(int kind, const QString& image) {
  // For kind 1 the image argument is ignored and a bundled asset is shown; the other kinds load
  // the image from the backend.
  auto* picture = new NetworkImage;
  picture->setShape(NetworkImage::Shape::Circle);
  picture->setBackground(theme::surface);
  if (kind == 1) {
    picture->setPlaceholderAsset(QStringLiteral("lib/src/assets/user_avatar.png"));
  } else {
    // Connected before setUrl, so that a failure reported while the address is being set is heard
    // too.
    QObject::connect(picture, &NetworkImage::failed, picture,
                     [] { debugPrint(QStringLiteral("La imagen de perfil no pudo ser mostrada")); });
    picture->setUrl(NetworkImage::backendImageUrl(image));
  }
  return picture;
}

// A card's name: on two lines where one does not hold it, leaving the second line the lines
// that are left in the card.
class CardName : public ElidedLabel {
 public:
  CardName(const QString& name, ElidedLabel* secondLine) : ElidedLabel(name, 2), secondLine_(secondLine) {
    setBreaksLongWords(true);
  }

 protected:
  // The base class breaks the name for the new width first; the line break in text() then tells
  // whether it took two lines. The second label gets 2 lines in that case and 3 otherwise, which
  // makes four at most either way: 2 + 2 or 1 + 3. Testing before the base call would judge the
  // old width.
  void resizeEvent(QResizeEvent* e) override {
    ElidedLabel::resizeEvent(e);
    if (secondLine_) secondLine_->setMaxLines(text().contains(QLatin1Char('\n')) ? 2 : 3);
  }

 private:
  // A QPointer because the two labels are siblings and either may be destroyed first.
  QPointer<ElidedLabel> secondLine_;
};

// A card's front: its kind on a grey strip, the ringed picture, the name over the second
// line, and the arrow that turns it.
QFrame* cardFront(int kind, const QString& name, const QString& secondLine, const QString& image) {
  static const char* kinds[] = {"REPARTIDOR", "CLIENTE", "COMERCIO"};
  // The clamp keeps the index inside the three names: -1 reads as kind 0 and 7 as kind 2. A new
  // name in the array needs the upper bound raised with it.
  const QString kindLabel = QString::fromLatin1(kinds[std::clamp(kind, 0, 2)]);
  QFrame* front = bordered(QStringLiteral("cardFront"));
  auto* frontRow = new QHBoxLayout(front);
  frontRow->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::hair);
  frontRow->setSpacing(0);
  frontRow->addWidget(new StripLabel(kindLabel, theme::band));
  frontRow->addSpacing(theme::space::lx);
  frontRow->addWidget(new RingedPicture(cardPicture(kind, image)), 0, Qt::AlignVCenter);
  frontRow->addSpacing(theme::space::lx);
  auto* names = new QVBoxLayout;
  names->setSpacing(theme::space::xs);
  names->addStretch();
  // As many lines as the card's height holds.
  auto* second = new ElidedLabel(secondLine, 3);
  ui::styleLabel(second, ui::text::caption().in(theme::palette::grey700));
  second->setObjectName(QStringLiteral("cardSecondLine"));
  if (secondLine.isEmpty()) second->hide();  // the name alone, in the middle
  // The second label is made first because CardName takes it, yet it is added to the column after
  // the name.
  auto* nameLabel = new CardName(name, second);
  ui::styleLabel(nameLabel, ui::text::strong());
  nameLabel->setObjectName(QStringLiteral("cardName"));
  names->addWidget(nameLabel);
  names->addWidget(second);
  names->addStretch();
  frontRow->addLayout(names, 1);
  frontRow->addSpacing(theme::space::s);
  frontRow->addWidget(arrowStrip(QStringLiteral("arrow-right"), theme::brand));
  return front;
}

// One of the actions of a card's back: a symbol filling its share of the row.
QToolButton* cardAction(const QString& symbol, const QString& objectName, const QString& tip, std::function<void()> run) {
  auto* b = new QToolButton;
  b->setObjectName(objectName);
  b->setToolTip(tip);
  b->setIcon(QIcon(symbolIcon(symbol, 30, theme::text)));
  b->setIconSize(QSize(30, 30));
  b->setCursor(Qt::PointingHandCursor);
  // Expanding in both directions, together with the equal stretch given in cardBack, lets the
  // three actions share the row and fill its height.
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ui::setLook(b, ui::looks::flatButton(theme::surface, theme::palette::grey100, "QToolButton"));
  // With the button as context, the action is dropped when the button is destroyed.
  QObject::connect(b, &QToolButton::clicked, b, std::move(run));
  return b;
}

QFrame* cardSeparator() {
  auto* line = new QFrame;
  line->setFixedWidth(1);
  ui::setLook(line, ui::looks::fill(theme::line));
  return line;
}

// A card's back: the arrow that turns it back, then the phone, a message and the map.
QFrame* cardBack(QWidget* context, int kind, const QString& phone, const QString& latitude, const QString& longitude) {
  QFrame* back = bordered(QStringLiteral("cardBack"));
  auto* backRow = new QHBoxLayout(back);
  backRow->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::hair);
  backRow->setSpacing(0);
  backRow->addWidget(arrowStrip(QStringLiteral("arrow-left"), theme::palette::grey600));
  // The phone dialog needs a live widget to find its navigator. The view is held weakly, and the
  // strings are captured by value, so the handlers do not depend on the references passed in here.
  QPointer<QWidget> self(context);
  backRow->addWidget(cardAction(QStringLiteral("telephone"), QStringLiteral("cardPhone"), QStringLiteral("Teléfono"),
                                [self, kind, phone] {
                                  if (self) showPhone(self, kind, phone);
                                }),
                     1);
  backRow->addWidget(cardSeparator());
  // The launch is a coroutine that nobody waits for; fireAndForget takes it over, together with a
  // name for it.
  backRow->addWidget(cardAction(QStringLiteral("whatsapp"), QStringLiteral("cardMessage"), QStringLiteral("Mensaje"),
                                [phone] { async::fireAndForget(launchWhatsapp(phone), QStringLiteral("launchWhatsapp")); }),
                     1);
  backRow->addWidget(cardSeparator());
  backRow->addWidget(cardAction(QStringLiteral("geo-alt"), QStringLiteral("cardMap"), QStringLiteral("Ubicación"),
                                [latitude, longitude] {
                                  async::fireAndForget(launchMap(latitude, longitude), QStringLiteral("launchMap"));
                                }),
                     1);
  return back;
}

}  // namespace

// The view's own layout holds one widget, the arrangement, which arrange replaces as a whole; the
// blocks are not added to this layout directly.
OrderView::OrderView(OrderActions* actions, QWidget* parent) : QWidget(parent), actions_(actions) {
  setObjectName(QStringLiteral("orderView"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  if (actions_) {
    connect(actions_, &OrderActions::packagingChanged, this, [this](const QString& id, const QString& amount) {
      // The signal names the order it is about. A change meant for another order, or one that
      // comes before any order is shown, is left out.
      if (!hasOrder_ || id != order_.id) return;
      // Writing the amount into order_ as well keeps later payment keys in step: a new read with
      // the same amount gives the same key and leaves the block in place.
      order_.montoEmpaque = amount;
      rebuild();
    });
  }
}

// The policy decides whether a line shows its total or its price as received; extraValue makes the
// same choice for extras, so both kinds of row agree.
QString OrderView::lineValue(const OrderDetailItemModel& line, const OrderActions::Policy& policy) {
  return policy.linesShowTotals ? line.getTotalItem() : line.price;
}

QString OrderView::extraValue(const OrderDetailItemExtraModel& extra, const OrderActions::Policy& policy) {
  return policy.linesShowTotals ? extra.getTotalItem() : extra.price;
}

// Builds the payment rows as finished texts, and the total from the numbers rather than from the
// rows. With packaging 10, subtotal 200, discount 20 and retention 30, the total is 10 + 200 - 20
// - 30 = 160; a subtotal net of retention reads 170, and 170 + 10 - 20 gives the same 160. Where
// the policy does not ask for formatting, the order's own strings are shown after the symbol.
QList<OrderView::PaymentLine> OrderView::paymentLines(const OrderDetailModel& order, const OrderActions::Policy& policy,
                                                      bool packagingEditable) {
  const QString s = order.currencySymbol;
  const double p = order.orderpackageDouble();
  const double t = order.ordersubtotalDouble();
  const double d = order.orderdiscountDouble();
  const double f = feeOf(order);
  QList<PaymentLine> lines;
  lines.append({QStringLiteral("EMPAQUE"), s + (policy.amountsFormatted ? money(p) : order.montoEmpaque), false,
                packagingEditable});
  lines.append({QStringLiteral("SUBTOTAL"),
                s + (policy.subtotalNetOfRetention ? money(t - f) : order.subTotal), false, false});
  lines.append({QStringLiteral("DESCUENTO"), s + (policy.amountsFormatted ? money(d) : order.discount), false, false});
  if (policy.showsRetentionLine)
    lines.append({QStringLiteral("RETENCION DE COMISIONES ZORP"), QStringLiteral(" - ") + s + money(f), false, false});
  lines.append({QStringLiteral("TOTAL"), s + money(p + t - d - f), true, false});
  return lines;
}

// Takes in a new read of an order, the same one or another. An exception from the amounts leaves
// the previous order and its widgets as they were, because the fields are assigned after the last
// conversion.
void OrderView::setOrder(const OrderDetailModel& order, bool delivery) {
  // Without actions the rules of the dashboard are used for the amounts, though render then draws
  // nothing.
  const OrderActions::Policy& policy = OrderActions::policyOf(actions_ ? actions_->place() : OrderActions::Place::Dashboard);
  // Everything that can fail is worked out before anything on screen changes.
  QList<PaymentLine> lines = paymentLines(order, policy, actions_ && actions_->packagingEditable(order));
  // The results are dropped on purpose: itemRow's callers compute them again while drawing. A
  // value that throws does so here, and not halfway through render, when old blocks would already
  // be gone.
  for (const auto& line : order.orderDetails) {
    lineValue(line, policy);
    for (const auto& extra : line.orderMenuExtraItems) extraValue(extra, policy);
  }
  // Another order opens at its top; the same order read again keeps where it was scrolled.
  const bool another = !hasOrder_ || order.id != order_.id;
  order_ = order;
  delivery_ = delivery;
  hasOrder_ = true;
  lines_ = std::move(lines);
  // Set before render, because arrange reads it to decide whether the old scroll positions apply,
  // and cleared right after so that a later change of size keeps them.
  atTop_ = another;
  render();
  atTop_ = false;
  if (another)
    for (const auto& s : scrolls_)
      if (s) s->verticalScrollBar()->setValue(0);
  // Sent after each accepted read, also when no block needed to change.
  emit shown();
}

// Works out the payment lines again for the order already held and redraws what differs. It uses
// actions_ without a test, so it must be set, as it is when the packaging signal arrives.
void OrderView::rebuild() {
  if (!hasOrder_) return;
  const OrderActions::Policy& policy = actions_->policy();
  // If an amount cannot be worked out, the assignment does not happen: lines_ keeps its last good
  // rows and the screen is left as it was.
  try {
    lines_ = paymentLines(order_, policy, actions_->packagingEditable(order_));
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    return;
  }
  render();
}

// Brings one block in line with its key and tells whether its widget changed. The same key keeps
// the widget and its state, such as a card that was turned; a new key replaces it; a null build
// removes it, and doing so again reports no change. The key must therefore contain everything the
// block draws or acts on, or a change would go unseen. A new widget has no parent yet, so an
// answer of true must be followed by arrange.
bool OrderView::place(Block& block, const QString& key, const std::function<QWidget*()>& build) {
  if (block.widget && block.key == key) return false;
  if (!block.widget && !build) return false;
  if (block.widget) {
    // Told before the widget leaves the tree, while the focus can still be found inside it.
    if (keeper_) keeper_->leaving(block.widget);
    // Out of the tree at once; deleted later, as the change may come from inside it.
    block.widget->hide();
    // Taking the parent away also removes the widget from its layout, so the old and the new block
    // are not both laid out until the deferred deletion runs.
    block.widget->setParent(nullptr);
    block.widget->deleteLater();
  }
  block.widget = build ? build() : nullptr;
  block.key = key;
  return true;
}

void OrderView::render() {
  if (!actions_) return;
  // A block made again, or the arrangement, keeps the keyboard's focus that was in it.
  ui::FocusKeeper keep(this);
  keeper_ = &keep;
  // Declared after keep, the guard runs before keep is destroyed, so keeper_ does not point at a
  // dead object, not even when an exception leaves render.
  const auto done = qScopeGuard([this] { keeper_ = nullptr; });
  const OrderActions::Policy& policy = actions_->policy();
  const OrderDetailModel& o = order_;
  bool changed = false;
  // The acceptance counts toward the title's key just where the title offers the answer buttons;
  // elsewhere a change of it does not rebuild the title.
  const QString answerKey = policy.titleOffersAnswer ? QString::number(o.hotelAccepted) : QString();
  // The |= matters: it calls place for each block, whereas "changed || place(...)" would skip the
  // remaining blocks after the first change.
  changed |= place(title_, o.id + u'|' + o.created + u'|' + answerKey, [&] { return crearTitulo(o); });

  // A pickup order has no address: its card shows no lone comma.
  QStringList address{o.addressStreet.trimmed(), o.addressCity.trimmed()};
  address.removeAll(QString());
  // The list follows the order of crearTarjeta's parameters, so one list serves as key and as
  // arguments. The last entry, the image, is empty because the customer's card does not use one.
  const QStringList customer{QStringLiteral("1"), o.userFirstName + u' ' + o.userLastName,
                             address.join(QStringLiteral(", ")), o.userPhone, o.addressLat,
                             o.addressLong, QString()};
  // Joining with a control character keeps the borders between fields: "ab", "c" and "a", "bc"
  // would give the same key if simply run together.
  changed |= place(customer_, customer.join(u'\x1f'), [&] {
    return crearTarjeta(1, customer[1], customer[2], customer[3], customer[4], customer[5], customer[6]);
  });
  // An empty first name means that no courier is assigned; the branch below then removes a card
  // left from an earlier read.
  if (!o.riderFirstName.isEmpty()) {
    const QStringList courier{QStringLiteral("0"), o.riderFirstName + u' ' + o.riderLastName,
                              QStringLiteral("Repartidor Zorp Raduvere"), o.riderPhone, QStringLiteral("0"),
                              QStringLiteral("0"), o.riderProfileImg};
    changed |= place(courier_, courier.join(u'\x1f'), [&] {
      return crearTarjeta(0, courier[1], courier[2], courier[3], courier[4], courier[5], courier[6]);
    });
  } else {
    changed |= place(courier_, QString(), nullptr);
  }

  // The instructions belong to this key because the items block shows them under the lines.
  QStringList itemsKey{o.instructions};
  for (const auto& line : o.orderDetails) {
    itemsKey << line.name << line.quantity << line.price;
    // The plus sign marks an extra, so that a line "Queso" and an extra "Queso" with the same
    // quantity and price give different keys.
    for (const auto& extra : line.orderMenuExtraItems) itemsKey << u'+' + extra.name << extra.quantity << extra.price;
  }
  changed |= place(items_, itemsKey.join(u'\x1f'), [&] { return crearDetallePedido(o.orderDetails); });

  // Label, value, weight and editable flag are all that a payment row draws, and the payment
  // method picks the block's last row; a change in any of them builds the block again.
  QStringList paymentKey{o.id, o.paymentMethodId};  // the packaging line acts on this order
  for (const auto& line : lines_)
    paymentKey << line.label << line.value << QString::number(line.bold) << QString::number(line.editable);
  changed |= place(payment_, paymentKey.join(u'\x1f'), [&] { return crearCuerpo(o, lines_); });

  if (actions_->handOverShown(o, delivery_))
    changed |= place(handOver_, o.id, [&] { return closePickupOrder(o); });
  else
    changed |= place(handOver_, QString(), nullptr);

  // Worked out after the blocks are placed, because headerCrowds measures the new widgets. With
  // two columns the header has a column of its own, so crowding does not count there.
  const bool two = policy.twoColumnsWhenWide && width() > OrderActions::kWideLayout;
  const bool crowded = !two && headerCrowds();
  if (changed || !arrangement_ || two != twoColumns_ || crowded != headerScrolls_) {
    // Both flags are stored before the call, because arrange and its helpers read them to choose
    // the shape.
    twoColumns_ = two;
    headerScrolls_ = crowded;
    arrange();
  }
}

// Compares the view's height with the size hints of the title and the cards present. With hints of
// 80, 96 and 96 the header needs 272, and any height below 272 + kMinScrollingHeight counts as
// crowded; without the courier's card the limit drops by 96.
bool OrderView::headerCrowds() const {
  int header = 0;
  for (const Block* b : {&title_, &customer_, &courier_})
    if (b->widget) header += b->widget->sizeHint().height();
  return height() < header + kMinScrollingHeight;
}

// Puts the present blocks into a new container without building them again. The order of steps
// matters: scroll positions are read first, the blocks are taken out next, and the old container
// is deleted after that, as it would otherwise take them along.
void OrderView::arrange() {
  // Inside render the keeper made there is used, since it already knows of replaced blocks. A call
  // from resizeEvent finds none and makes its own for the length of this method.
  std::optional<ui::FocusKeeper> own;
  if (!keeper_) own.emplace(this);
  (keeper_ ? *keeper_ : *own).leaving(this);
  // Scroll positions survive a new arrangement of the same blocks.
  QList<int> offsets;
  for (const auto& s : scrolls_) offsets << (s ? s->verticalScrollBar()->value() : 0);
  // twoColumns_ already holds the new shape, while offsets comes from the old one. Going from two
  // columns to one gives 2 against 1, so the positions are dropped; the first arrangement has none
  // and gives 0. Moving the header in or out of the single scrolling part keeps the count at 1 and
  // so the position.
  const bool sameShape = !atTop_ && offsets.size() == (twoColumns_ ? 2 : 1);
  // A child is deleted with its parent, so each block must leave the old container before that is
  // given up.
  for (Block* b : {&title_, &customer_, &courier_, &items_, &payment_, &handOver_})
    if (b->widget) b->widget->setParent(nullptr);
  if (arrangement_) {
    layout()->removeWidget(arrangement_);
    arrangement_->hide();
    arrangement_->setParent(nullptr);
    arrangement_->deleteLater();
  }
  // Emptied before the new areas are made, because scrollingColumn appends to it and the positions
  // are matched by index.
  scrolls_.clear();

  arrangement_ = new QWidget(this);
  arrangement_->setObjectName(QStringLiteral("orderArrangement"));
  arrangement_->hide();  // shown, with everything in it, once it is filled
  layout()->addWidget(arrangement_);
  if (twoColumns_)
    arrangeTwoColumns();
  else
    arrangeOneColumn();
  arrangement_->show();
  if (sameShape) {
    QList<QPointer<QScrollArea>> areas = scrolls_;
    // The new scroll bars get their range from a layout that has not run yet, and a value set now
    // would be cut to the old range. Waiting for the event loop lets the layout go first. The
    // areas are held weakly, as another arrangement may replace them before then; equal counts,
    // checked above, keep offsets[i] in range.
    QTimer::singleShot(0, this, [areas, offsets] {
      for (int i = 0; i < areas.size(); ++i)
        if (areas[i]) areas[i]->verticalScrollBar()->setValue(offsets[i]);
    });
  }
}

// Returns the scroll area for the caller to place, and through column the layout inside it to
// fill. The area is also noted in scrolls_, left column before right.
QScrollArea* OrderView::scrollingColumn(QVBoxLayout** column, int side) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("orderScrollBody"));
  *column = new QVBoxLayout(body);
  (*column)->setContentsMargins(side, 0, side, 0);
  (*column)->setSpacing(0);
  QScrollArea* area = ui::scrollArea(body);
  scrolls_ << area;
  return area;
}

void OrderView::addBlock(QVBoxLayout* column, Block& block) {
  if (!block.widget) return;
  column->addWidget(block.widget);
  // Qt hides a widget when its parent changes, so a block moved from the old container stays
  // invisible without this call.
  block.widget->show();
}

void OrderView::addHeader(QVBoxLayout* column) {
  addBlock(column, title_);
  addBlock(column, customer_);
  addBlock(column, courier_);
}

void OrderView::addBody(QVBoxLayout* column) {
  addBlock(column, items_);
  column->addSpacing(theme::space::ms);
  addBlock(column, payment_);
  addBlock(column, handOver_);
  // The stretch takes the spare height, so short orders keep their blocks together at the top.
  column->addStretch(1);
}

// Header and body scroll apart from each other in columns of equal width. The left one is made
// first, which fixes its place in scrolls_ for the next restoring of positions.
void OrderView::arrangeTwoColumns() {
  auto* row = new QHBoxLayout(arrangement_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QVBoxLayout* left = nullptr;
  QVBoxLayout* right = nullptr;
  row->addWidget(scrollingColumn(&left, 10), 1);
  row->addWidget(scrollingColumn(&right, 10), 1);
  addHeader(left);
  left->addStretch(1);
  addBody(right);
}

// One scrolling part in all, with the header either above it or as its first blocks; in the second
// case it must be added before the body to keep the reading order.
void OrderView::arrangeOneColumn() {
  auto* column = new QVBoxLayout(arrangement_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The title and the cards stay in place above the scrolling part, unless they would
  // leave it too little room: then they scroll with it.
  if (!headerScrolls_) addHeader(column);
  QVBoxLayout* body = nullptr;
  column->addWidget(scrollingColumn(&body, 0), 1);
  if (headerScrolls_) addHeader(body);
  addBody(body);
}

// Crossing one of the two limits is what causes work here; any other resize is left to the
// layouts. The tests match those in render, so the two cannot disagree about the shape.
void OrderView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!hasOrder_ || !actions_) return;
  const bool two = actions_->policy().twoColumnsWhenWide && width() > OrderActions::kWideLayout;
  const bool crowded = !two && headerCrowds();
  if (two != twoColumns_ || crowded != headerScrolls_) {
    twoColumns_ = two;
    headerScrolls_ = crowded;
    arrange();
  }
}

QWidget* OrderView::crearTitulo(const OrderDetailModel& order) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("orderTitleBlock"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(theme::space::ms, theme::space::ms, theme::space::ms, theme::space::lx);
  column->setSpacing(0);
  QLabel* title = ui::label(QStringLiteral("ORDEN #") + order.id, {20, QFont::Bold, theme::text}, Qt::AlignCenter);
  title->setObjectName(QStringLiteral("orderTitle"));
  column->addWidget(title);
  column->addSpacing(theme::space::ms);
  QLabel* date = ui::label(formateaFecha(order.created), {12, QFont::Normal, theme::textMuted}, Qt::AlignCenter);
  date->setObjectName(QStringLiteral("orderDate"));
  column->addWidget(date);
  const OrderActions::Policy& policy = actions_->policy();
  if (policy.titleOffersAnswer) {
    column->addSpacing(policy.gapAfterDate);
    // An order already answered keeps the gap after the date but gets no buttons.
    if (order.hotelAccepted == int(OrderAcceptance::pending)) {
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, theme::space::sm, 0, 0);
      QPushButton* reject = order_parts::iconButton(QStringLiteral("x-circle"), QStringLiteral("RECHAZAR"), theme::danger,
                                                         theme::surface, 6);
      reject->setObjectName(QStringLiteral("rechazar"));
      QPushButton* accept = order_parts::iconButton(QStringLiteral("check-circle"), QStringLiteral("ACEPTAR"), theme::success,
                                                         theme::surface, 6);
      accept->setObjectName(QStringLiteral("aceptar"));
      // The stretches 1, 2 and 1 share the free width: of 200 spare pixels, 50 go to each side and
      // 100 between the buttons, which keeps the two opposite answers apart.
      row->addStretch(1);
      row->addWidget(reject);
      row->addStretch(2);
      row->addWidget(accept);
      row->addStretch(1);
      column->addLayout(row);
      // The handlers hold the actions weakly and the id as a copy, so a click reaches the order
      // this title was built for.
      QPointer<OrderActions> actions = actions_;
      const QString id = order.id;
      connect(reject, &QPushButton::clicked, block, [actions, id] {
        if (actions) actions->crearEmergenteRechazar(id);
      });
      connect(accept, &QPushButton::clicked, block, [actions, id] {
        if (actions) actions->crearEmergenteAceptar(id);
      });
    }
  }
  return block;
}

// Makes a two-sided card with a rule below it, wrapped in one widget so that place and arrange can
// handle them as a single block. The view itself is passed to the back as the way to the navigator
// for the phone dialog.
QWidget* OrderView::crearTarjeta(int kind, const QString& name, const QString& secondLine, const QString& phone,
                                 const QString& latitude, const QString& longitude, const QString& image) {
  auto* card = new FlipCard(cardFront(kind, name, secondLine, image), cardBack(this, kind, phone, latitude, longitude));
  card->setFixedHeight(90);
  card->setProperty("kind", kind);

  auto* slot = new QWidget;
  slot->setObjectName(kind == 1 ? QStringLiteral("customerCard") : QStringLiteral("courierCard"));
  auto* column = new QVBoxLayout(slot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(card);
  column->addSpacing(3);
  column->addWidget(ui::divider());
  column->addSpacing(3);
  return slot;
}

// Lists each line followed by its own extras, then the instructions and the count. The
// instructions come from order_ and not from the parameter, so order_ must already be the order
// being drawn.
QWidget* OrderView::crearDetallePedido(const QList<OrderDetailItemModel>& lines) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("orderItems"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(ui::bandHeading(QStringLiteral("DETALLE DEL PEDIDO")));
  column->addSpacing(theme::space::ms);
  for (const auto& line : lines) {
    column->addWidget(crearItemOrden(line));
    for (const auto& extra : line.orderMenuExtraItems) column->addWidget(crearItemExtraOrden(extra));
  }
  column->addWidget(crearInstruccionesOrden(order_.instructions));
  column->addSpacing(theme::space::sm);
  // This counts lines: one with a quantity of 3 and two extras adds 1.
  QLabel* count =
      ui::bandHeading(QStringLiteral("( TOTAL DE ARTICULOS: ") + QString::number(lines.size()) + QStringLiteral(" )"));
  count->setObjectName(QStringLiteral("orderItemCount"));
  column->addWidget(count);
  return block;
}

QWidget* OrderView::crearItemOrden(const OrderDetailItemModel& line) {
  return itemRow(false, line.name, line.quantity, lineValue(line, actions_->policy()));
}

QWidget* OrderView::crearItemExtraOrden(const OrderDetailItemExtraModel& extra) {
  return itemRow(true, extra.name, extra.quantity, extraValue(extra, actions_->policy()));
}

// Draws a line or an extra with the same structure; the flag changes indent, size, colours and
// object names. The name and the amounts sit in a box layout of their own, whose direction
// ItemLine can turn without touching the dot.
QWidget* OrderView::itemRow(bool extra, const QString& name, const QString& quantity, const QString& value) {
  // An extra stands indented under its line, smaller, with a black dot and "x".
  const int px = extra ? 12 : 13;
  const QColor ink = extra ? theme::textStrong : theme::text;
  auto* row = new ItemLine;
  row->setObjectName(extra ? QStringLiteral("orderExtra") : QStringLiteral("orderLine"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(extra ? 38 : 14, extra ? 2 : 5, theme::space::lx, extra ? 2 : 5);
  h->setSpacing(theme::space::s);
  h->addWidget(new Dot(extra ? theme::palette::black : theme::accent), 0, Qt::AlignVCenter);
  auto* inner = new QBoxLayout(QBoxLayout::LeftToRight);
  inner->setSpacing(theme::space::s);
  QLabel* nameLabel = ui::label(name, {px, QFont::Normal, ink}, Qt::AlignLeft, ui::Wrap::Anywhere);
  inner->addWidget(nameLabel, 1);
  // Quantity and value share one widget, so ItemLine can measure them together and they move under
  // the name as a unit.
  auto* amounts = new QWidget;
  amounts->setObjectName(QStringLiteral("lineAmounts"));
  auto* count = new QHBoxLayout(amounts);
  count->setContentsMargins(0, 0, 0, 0);
  count->setSpacing(extra ? 2 : 0);
  count->addWidget(ui::label(extra ? QStringLiteral("x") : QStringLiteral("Cant. x "), {px, QFont::Bold, theme::accent},
                             Qt::AlignLeft));
  count->addWidget(ui::label(quantity, {px, QFont::Normal, ink}, Qt::AlignLeft));
  count->addSpacing(theme::space::lx);
  QLabel* valueLabel = ui::label(QStringLiteral("$") + value, {px, QFont::Normal, ink}, Qt::AlignRight);
  valueLabel->setObjectName(extra ? QStringLiteral("extraValue") : QStringLiteral("lineValue"));
  count->addWidget(valueLabel);
  inner->addWidget(amounts, 0, Qt::AlignRight | Qt::AlignVCenter);
  h->addLayout(inner, 1);
  // Handed over last, when the amounts have their final content and their size hint is right.
  row->setParts(inner, amounts);
  return row;
}

QWidget* OrderView::crearInstruccionesOrden(const QString& instructions) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("orderInstructions"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(theme::space::lx, 0, theme::space::lx, 0);
  column->setSpacing(0);
  // An order without instructions still gets an empty block, because the caller adds the result to
  // its column without a test.
  if (instructions.isEmpty()) return block;
  column->addSpacing(theme::space::ms);
  column->addWidget(ui::label(QStringLiteral("IMPORTANTE: "), {13, QFont::Bold, theme::warning}, Qt::AlignLeft));
  column->addSpacing(5);
  QLabel* body = ui::label(instructions, {13, QFont::Normal, theme::text}, Qt::AlignLeft, ui::Wrap::Anywhere);
  body->setObjectName(QStringLiteral("instructionsText"));
  column->addWidget(body);
  column->addSpacing(theme::space::ms);
  return block;
}

// Stacks the rows from paymentLines, with a rule above the bold one to set off the total, and
// closes with the payment method: the id "0" reads as cash, any other value as paid by card.
QWidget* OrderView::crearCuerpo(const OrderDetailModel& order, const QList<PaymentLine>& lines) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("orderPayment"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(ui::bandHeading(QStringLiteral("DATOS DEL PAGO")));
  column->addSpacing(theme::space::ms);
  for (const auto& line : lines) {
    if (line.bold) column->addWidget(ui::divider());
    column->addWidget(itemCuerpo(line.label, line.value, line.bold, line.editable));
  }
  column->addWidget(ui::divider());
  if (order.paymentMethodId == QLatin1String("0")) {
    QWidget* cash = itemCuerpo(QStringLiteral("METODO DE PAGO"), QStringLiteral("EFECTIVO"), true);
    // Replaces the name itemCuerpo gave the row, so both ways of paying are found under the same
    // object name.
    cash->setObjectName(QStringLiteral("paymentMethod"));
    // 30 high; a narrow pane that wraps its label makes it grow rather than cut it.
    cash->setMinimumHeight(30);
    column->addWidget(cash);
  } else {
    QLabel* card = ui::label(QStringLiteral("PAGADO CON TARJETA"), {16, QFont::Bold, theme::text}, Qt::AlignCenter);
    card->setObjectName(QStringLiteral("paymentMethod"));
    card->setFixedHeight(30);
    ui::setLook(card, ui::looks::band(theme::text, theme::palette::red100));
    column->addWidget(card);
  }
  return block;
}

// Builds one label and amount row. An editable one gets a tinted label, a pencil and a tap that
// asks for the packaging amount; the others receive an empty function, which makes TapRow a plain
// row.
QWidget* OrderView::itemCuerpo(const QString& label, const QString& value, bool bold, bool isEditable) {
  QPointer<OrderActions> actions = actions_;
  // The id is copied from order_ at this moment. The payment key contains the id as well, so
  // showing another order replaces the row and its handler with it.
  const QString id = order_.id;
  std::function<void()> onTap;
  if (isEditable)
    onTap = [actions, id] {
      if (actions) actions->crearAgregarEmpaque(id);
    };
  auto* row = new TapRow(onTap);
  row->setObjectName(QStringLiteral("itemCuerpo_") + label);
  row->setProperty("value", value);
  row->setProperty("editable", isEditable);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(isEditable ? 10 : 20, 5, theme::space::lx, 5);
  h->setSpacing(0);
  QLabel* l = ui::label(
      label + QStringLiteral(": "),
      {12, bold || isEditable ? QFont::Bold : QFont::Normal, isEditable ? theme::palette::orange900 : theme::text},
      Qt::AlignLeft | Qt::AlignVCenter);
  if (isEditable) {
    QColor tint = theme::brand;
    tint.setAlphaF(0.2);
    ui::setLook(l, ui::chip({.fill = tint, .textColor = theme::palette::orange900, .kind = "QLabel"}));
  }
  if (isEditable) {
    h->addWidget(l);
    // The chip keeps its natural width and the stretch fills the gap; in the other branch the
    // label itself takes the free width, which gives it room to wrap.
    h->addStretch(1);
  } else {
    // A long label wraps in a narrow pane; the amount beside it stays whole.
    l->setWordWrap(true);
    h->addWidget(l, 1);
    h->addSpacing(theme::space::s);
  }
  if (isEditable) {
    auto* pencil = new QLabel;
    pencil->setPixmap(symbolIcon(QStringLiteral("pencil"), 14, theme::palette::blueGrey500));
    h->addWidget(pencil);
    h->addSpacing(5);
  }
  QLabel* v = ui::label(value, {12, bold ? QFont::Bold : QFont::Normal, theme::palette::black},
                        Qt::AlignRight | Qt::AlignVCenter);
  v->setObjectName(QStringLiteral("itemCuerpoValue"));
  h->addWidget(v);
  return row;
}

// Builds the hand-over block, which render places when handOverShown allows it and removes
// otherwise. The button asks OrderActions to confirm and changes nothing here by itself.
QWidget* OrderView::closePickupOrder(const OrderDetailModel& order) {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("handOverBlock"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addSpacing(50);
  // A copy of the brand style is adjusted, so other buttons that use the style keep their look.
  ui::ButtonStyle look = ui::buttons::brand();
  look.radius = 11;
  look.minHeight = 0;
  look.padV = 13;
  look.padH = 80;
  look.pressedDarker = 0;
  look.disabledFill = QColor();
  QPushButton* button = ui::button(QStringLiteral("ENTREGAR"), look);
  button->setObjectName(QStringLiteral("entregar"));
  column->addWidget(button, 0, Qt::AlignHCenter);
  column->addSpacing(actions_->policy().gapBelowHandOver);
  QPointer<OrderActions> actions = actions_;
  // The order is captured by value, so the handler does not lean on a reference whose contents the
  // next read may replace.
  connect(button, &QPushButton::clicked, block, [actions, order] {
    if (actions) actions->confirmHandOver(order);
  });
  return block;
}
