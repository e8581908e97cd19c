/*
 * Draws one order as a tile: texts, icon and divider are painted directly, while the buttons are
 * real child widgets placed by hand. The same height constants feed rowHeight, placeButtons and
 * paintEvent, so the painted lines and the buttons stay aligned only if all three keep using them.
 * Setting an order or resizing runs placeButtons, and paintEvent then reads the detail button's
 * position to know where its text must stop. User actions leave as signals without the order,
 * which the receiver asks the row for.
 */
#include "presentation/pages/orders/order_row.h"

#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kPadX = 16;
constexpr int kPadY = 8;
constexpr int kTitleLine = 22;
constexpr int kKindLine = 32;
constexpr int kAnswerLine = 44;

QPushButton* button(const QString& text, int pixelSize, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setCursor(Qt::PointingHandCursor);
  ui::setFont(b, ui::text::body().with(QFont::DemiBold).sized(pixelSize));
  return b;
}

QPushButton* outlined(const QString& text, const QString& symbol, const QColor& color, QWidget* parent) {
  QPushButton* b = button(text, 13, parent);
  b->setIcon(QIcon(symbolIcon(symbol, 16, color)));
  b->setIconSize(QSize(16, 16));
  return b;
}

}  // namespace

QFont modoFont(QFont::Weight weight) {
  QFont f;
  f.setPixelSize(12);
  f.setWeight(weight);
  return f;
}

// Inactive wins over highlighted: such a row is in the hint colour throughout.
QColor modoColor(bool active, bool highlighted) {
  if (!active) return theme::textHint;
  return highlighted ? theme::accent : theme::palette::black;
}

// Built once and shared. The rules match by object name, so the names given in the constructor
// have to stay equal to those used here; the row does not install the sheet itself, its holder
// does.
const QString& OrderRow::styleSheet() {
  static const QString sheet = ui::textButton({.color = theme::accent,
                                               .hover = theme::palette::orange50,
                                               .padV = theme::space::xs,
                                               .padH = theme::space::s,
                                               .radius = theme::radius::tiny,
                                               .kind = "QPushButton#verMas"})
                                   .sheet +
                               ui::looks::outlinedAction(QStringLiteral("rechazar"), theme::palette::red500).sheet +
                               ui::looks::outlinedAction(QStringLiteral("aceptar"), theme::palette::green500).sheet;
  return sheet;
}

OrderRow::OrderRow(const OrderModel& order, QWidget* parent) : QWidget(parent), order_(order) {
  setObjectName(QStringLiteral("orderRow"));
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  verMas_ = button(QStringLiteral("VER MAS..."), 12, this);
  verMas_->setObjectName(QStringLiteral("verMas"));
  // The button sends the same signal as a click on the tile, so a receiver needs one handler for
  // both.
  connect(verMas_, &QPushButton::clicked, this, &OrderRow::tapped);

  rechazar_ = outlined(QStringLiteral("RECHAZAR"), QStringLiteral("x-circle"), theme::palette::red500, this);
  rechazar_->setObjectName(QStringLiteral("rechazar"));
  connect(rechazar_, &QPushButton::clicked, this, &OrderRow::rechazarPressed);
  aceptar_ = outlined(QStringLiteral("ACEPTAR"), QStringLiteral("check-circle"), theme::palette::green500, this);
  aceptar_->setObjectName(QStringLiteral("aceptar"));
  connect(aceptar_, &QPushButton::clicked, this, &OrderRow::aceptarPressed);

  setFixedHeight(rowHeight());
  placeButtons();
}

// Reuses the widget for another state of the order or another order. An equal order costs nothing:
// no layout, no repaint.
void OrderRow::setOrder(const OrderModel& order) {
  if (order == order_) return;
  // Compared before order_ is overwritten, as the old value is lost afterwards.
  const bool heightChanges = order.hotelAccepted != order_.hotelAccepted;
  order_ = order;
  if (heightChanges) setFixedHeight(rowHeight());
  placeButtons();
  update();
}

// 8 + 22 + 32 + 8 + 1 = 71 pixels, or 115 with the answer line of an active row. The final 1 is
// the divider.
int OrderRow::rowHeight() const { return kPadY + kTitleLine + kKindLine + (isActive() ? kAnswerLine : 0) + kPadY + 1; }

QSize OrderRow::sizeHint() const { return {320, rowHeight()}; }
QSize OrderRow::minimumSizeHint() const { return {200, rowHeight()}; }

QString OrderRow::titleText() const { return QStringLiteral("#") + order_.id + QStringLiteral(" - ") + order_.name; }
QString OrderRow::dateText() const { return formateaFecha(order_.created); }
QString OrderRow::kindText() const {
  return order_.delivery ? QStringLiteral("A DOMICILIO") : QStringLiteral("PARA RECOGER");
}
QString OrderRow::kindIcon() const { return order_.delivery ? QStringLiteral("scooter") : QStringLiteral("box-seam"); }
// For deliveries the scooter stays black until the order is assigned; pickup orders have the
// accent colour from the start.
QColor OrderRow::kindIconColor() const {
  if (!order_.delivery) return theme::accent;
  return order_.assigned ? theme::accent : theme::palette::black;
}
QColor OrderRow::textColor(bool highlighted) const { return modoColor(isActive(), highlighted); }

void OrderRow::resizeEvent(QResizeEvent*) { placeButtons(); }

// Sets the geometry of the buttons without a layout, from the current width and their size hints.
// It has to run after any change of width or order, and it hides both answer buttons when the row
// is not active.
void OrderRow::placeButtons() {
  const int kindTop = kPadY + kTitleLine;
  const QSize vm = verMas_->sizeHint();
  // The extra 8 lets the button reach into the side padding: at width 320 and a button of 80 it
  // starts at 232 and ends 8 pixels from the edge.
  verMas_->setGeometry(width() - kPadX - vm.width() + 8, kindTop + (kKindLine - vm.height()) / 2, vm.width(), vm.height());
  const bool answer = isActive();
  rechazar_->setVisible(answer);
  aceptar_->setVisible(answer);
  if (!answer) return;
  // A narrow row (the landscape dashboard's list) pads the buttons less and uses the row's
  // edges, so that both keep their whole text.
  const bool wasCompact = rechazar_->property("compact").toBool();
  // The full width is measured only while the buttons have their normal look. Measuring the
  // compact ones would make the row flip: if 230 shrinks to 200 at width 250, 230 + 32 does not
  // fit but 200 + 32 does, and each pass would undo the last.
  if (!wasCompact) naturalButtons_ = rechazar_->sizeHint().width() + aceptar_->sizeHint().width();
  const bool compact = naturalButtons_ + 2 * kPadX > width();
  if (compact != wasCompact) {
    for (QPushButton* b : {rechazar_, aceptar_}) {
      b->setProperty("compact", compact);
      // A style sheet does not look at a changed property by itself; polishing again applies the
      // matching rules and renews the size hints read below.
      b->style()->unpolish(b);
      b->style()->polish(b);
    }
  }
  const QSize r = rechazar_->sizeHint();
  const QSize a = aceptar_->sizeHint();
  const int pad = r.width() + a.width() + 2 * kPadX > width() ? kPadX / 2 : kPadX;
  // Spread evenly: equal space around both buttons.
  const int free = std::max(0, width() - 2 * pad - r.width() - a.width());
  // One quarter goes left of the first button, two between them and one to the right. With 80
  // pixels free that is 20, 40 and 20.
  const int gap = free / 4;
  const int top = kindTop + kKindLine + (kAnswerLine - r.height()) / 2;
  rechazar_->setGeometry(pad + gap, top, r.width(), r.height());
  aceptar_->setGeometry(pad + 3 * gap + r.width(), top, a.width(), a.height());
}

void OrderRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The last pixel row is left out so the hover shade does not lie under the divider.
  if (hover_) p.fillRect(rect().adjusted(0, 0, 0, -1), theme::shade(10));
  const bool active = isActive();

  // Title line: the title takes the free width, the time stands at the right.
  const QFont bold = modoFont(QFont::Bold);
  const QFont normal = modoFont(QFont::Normal);
  const QString date = dateText();
  // The date is never shortened, so its width is measured first and the title gets what remains.
  const int dateWidth = QFontMetrics(normal).horizontalAdvance(date);
  const QRect titleLine(kPadX, kPadY, width() - 2 * kPadX, kTitleLine);
  p.setFont(normal);
  p.setPen(modoColor(active, false));
  p.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, date);
  p.setFont(bold);
  // At width 320 the line has 288 pixels; a date of 90 and the gap of 8 leave 190, and a longer
  // title ends in an ellipsis. The lower bound of 0 covers rows too narrow for both.
  const int titleWidth = std::max(0, titleLine.width() - dateWidth - 8);
  p.drawText(QRect(titleLine.left(), titleLine.top(), titleWidth, titleLine.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(bold).elidedText(titleText(), Qt::ElideRight, titleWidth));

  // Kind line: icon, 10 pixels, "SERVICIO: ", the kind; "VER MAS..." is a button at the right.
  const QRect kindLine(kPadX, kPadY + kTitleLine, width() - 2 * kPadX, kKindLine);
  const QPixmap icon = symbolIcon(kindIcon(), 12, kindIconColor());
  p.drawPixmap(kindLine.left(), kindLine.center().y() - 6, icon);
  int x = kindLine.left() + 12 + 10;
  const QString label = QStringLiteral("SERVICIO: ");
  p.setFont(bold);
  p.setPen(modoColor(active, true));
  const int labelWidth = QFontMetrics(bold).horizontalAdvance(label);
  p.drawText(QRect(x, kindLine.top(), labelWidth, kindLine.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
  x += labelWidth;
  p.setFont(normal);
  p.setPen(modoColor(active, false));
  // Ends 4 pixels before the detail button, using the position placeButtons gave it, so the
  // painted text cannot run beneath it.
  const int kindWidth = std::max(0, verMas_->x() - x - 4);
  p.drawText(QRect(x, kindLine.top(), kindWidth, kindLine.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(normal).elidedText(kindText(), Qt::ElideRight, kindWidth));

  // The divider below the tile.
  p.setPen(theme::line);
  p.drawLine(0, height() - 1, width(), height() - 1);
}

// Counts as a tap only if the left button is released inside the row; sliding off it first cancels
// the tap.
void OrderRow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

// The flag is what paintEvent reads for the shade, so each change of it asks for a repaint.
void OrderRow::enterEvent(QEnterEvent*) {
  hover_ = true;
  update();
}

void OrderRow::leaveEvent(QEvent*) {
  hover_ = false;
  update();
}
