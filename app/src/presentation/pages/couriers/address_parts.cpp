/*
 * Builds the widgets shared by the address screens: buttons, rows, cards, the page bar, the texts
 * for empty or failed reads, and a list that grows at its end and reloads on a pull. The builder
 * functions return new widgets for the caller to place, and take the tap action as a callback.
 * PagedList holds no data of its own: its owner supplies a row builder and a count, and answers
 * its endReached and refreshRequested signals. Its setters store a flag or count and pass through
 * updateView, which alone decides between rows and empty view and whether the two indicators show.
 */
#include "presentation/pages/couriers/address_parts.h"

#include "presentation/ui/dialogs.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/panels.h"
#include "presentation/ui/progress_indicators.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/network_image.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A row of a list: a button around its contents, with the size policy of a plain frame so
// that its wrapped texts get the height they need.
ui::TapArea* tapRow(std::function<void()> onTap) {
  auto* row = new ui::TapArea(std::move(onTap));
  row->setObjectName(QStringLiteral("tapRow"));
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return row;
}

}  // namespace

QLabel* iconLabel(const QString& symbol, int size, const QColor& color) {
  auto* label = new QLabel;
  label->setPixmap(symbolIcon(symbol, size, color));
  label->setFixedSize(size, size);
  return label;
}

// A base without padding, minimum height or colour change on hover and press, so callers add only
// what they need. The font goes into the style sheet, where a later setFont has no effect;
// chipButton turns that off.
ui::ButtonStyle flatButton(const QColor& fill, int radius, int px, QFont::Weight weight) {
  ui::ButtonStyle style;
  style.fill = fill;
  style.radius = radius;
  style.px = px;
  style.weight = weight;
  style.fontInSheet = true;
  style.minHeight = 0;
  style.padV = 0;
  style.padH = 0;
  style.hoverLighter = 0;
  style.pressedDarker = 0;
  return style;
}

ui::IconButtonStyle orangeSquare() {
  ui::IconButtonStyle style = ui::iconButtons::square();
  style.hoverFill = theme::accentHover;
  return style;
}

QString placeSearchFailedText() {
  return QStringLiteral("No se pudo hacer la búsqueda. Revisa tu conexión a internet e intenta de nuevo.");
}

QString placeLookupFailedText() {
  return QStringLiteral("No se pudo consultar la ubicación elegida. Intenta de nuevo o elige otro resultado.");
}

QString emptyAddressBookText(qint64 restaurantId) {
  // Any id below 1, so 0 as well as negatives, counts as not signed in and gets the text about
  // signing in instead of the one for an empty book.
  if (restaurantId < 1)
    return QStringLiteral("El listado de direcciones frecuentes solo se puede \n\n mostrar si ya iniciaste sesión.");
  return QStringLiteral("Aún no tienes direcciones para mostrar \n\n en tu listado de ubicaciones frecuentes.");
}

QString unreadableAddressBookText(const QString& failure) {
  // The failure's own text is preferred; the general sentence stands in when there is none.
  if (!failure.isEmpty()) return failure;
  return QStringLiteral("No se pudieron consultar tus direcciones. \n\n Intenta de nuevo más tarde.");
}

// Three cases: no answer at all gives the general failure sentence, a failed answer gives its own
// cause, and a successful one gives the empty-book text for this restaurant id. It does not check
// that the list is empty; the caller does that before using the text.
QString addressListEmptyText(const std::optional<ApiResult<QList<AddressModel>>>& answer, qint64 restaurantId) {
  if (!answer) return unreadableAddressBookText();
  return answer->isFailure() ? unreadableAddressBookText(answer->failure()) : emptyAddressBookText(restaurantId);
}

QWidget* sheetPanel() {
  return new ui::RoundedPanel(theme::radius::pill, theme::surface, nullptr, ui::RoundedPanel::Corners::Top);
}

// Missing texts become empty strings, and listRow then leaves out the subtitle label, so a place
// with only a main text gets a one-line row. The divider sits outside the tappable area.
QWidget* placeRow(const LocationResultsModel& place, int pinSize, int arrowSize, std::function<void()> onTap) {
  auto* both = new QWidget;
  auto* pair = new QVBoxLayout(both);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(0);
  pair->addWidget(listRow(iconLabel(QStringLiteral("geo-alt-fill"), pinSize, theme::accent),
                          place.mainText.value_or(QString()), place.secondaryText.value_or(QString()),
                          symbolIcon(QStringLiteral("chevron-right"), arrowSize, theme::textHint), std::move(onTap),
                          QStringLiteral("resultRow"), theme::type::bodyLarge));
  pair->addWidget(ui::divider());
  return both;
}

// The leading widget, the subtitle and the trailing picture are each optional and take no space
// when absent. A given object name replaces the "tapRow" one, so code looking rows up by name must
// use the name it passed.
QWidget* listRow(QWidget* leading, const QString& title, const QString& subtitle, const QPixmap& trailing,
                 std::function<void()> onTap, const QString& objectName, int titlePx, bool boldTitle) {
  ui::TapArea* row = tapRow(std::move(onTap));
  if (!objectName.isEmpty()) row->setObjectName(objectName);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(theme::space::s, theme::space::s, theme::space::s, theme::space::s);
  layout->setSpacing(theme::space::ml);
  if (leading) {
    // A box of one width for every leading picture keeps the texts of the rows aligned.
    auto* box = new QWidget;
    // A picture 20 wide still gets a box of 32, while one 40 wide widens its own box to 40. Rows
    // line up as long as their pictures stay within 32.
    box->setFixedWidth(std::max(32, leading->sizeHint().width()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(leading, 0, Qt::AlignCenter);
    layout->addWidget(box, 0, Qt::AlignVCenter);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(theme::space::xxs);
  const ui::TextStyle titleStyle{titlePx, boldTitle ? QFont::Bold : QFont::Normal, theme::text};
  QLabel* titleLabel = ui::label(title, titleStyle, Qt::AlignLeft | Qt::AlignVCenter, true);
  titleLabel->setObjectName(QStringLiteral("rowTitle"));
  texts->addWidget(titleLabel);
  if (!subtitle.isEmpty()) {
    QLabel* sub = ui::label(subtitle, ui::text::secondary(), Qt::AlignLeft | Qt::AlignVCenter, true);
    sub->setObjectName(QStringLiteral("rowSubtitle"));
    texts->addWidget(sub);
  }
  layout->addLayout(texts, 1);
  if (!trailing.isNull()) {
    auto* icon = new QLabel;
    icon->setPixmap(trailing);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
  }
  return row;
}

// The title takes all the width between the back button and the right-hand widget. Without a
// trailing widget an empty one of the back button's size balances it; a given one keeps its own
// size, so the title is centred exactly only if both are equally wide.
QWidget* pageBar(const QString& title, QWidget* trailing) {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("pageBar"));
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(theme::space::m, theme::space::s, theme::space::m, theme::space::s);
  QWidget* back = ui::backButton(orangeSquare(), QStringLiteral("back"));
  row->addWidget(back);
  QLabel* titleLabel = ui::label(title, ui::text::title(), Qt::AlignCenter);
  titleLabel->setObjectName(QStringLiteral("pageTitle"));
  row->addWidget(titleLabel, 1);
  // The same width at the right keeps the title in the middle.
  QWidget* right = trailing ? trailing : new QWidget;
  if (!trailing) right->setFixedSize(back->sizeHint());
  row->addWidget(right);
  return bar;
}

QWidget* restaurantPicture(const QString& logo, QWidget* parent) {
  auto* ring = new QWidget(parent);
  ring->setObjectName(QStringLiteral("restaurantPicture"));
  ring->setFixedSize(32, 32);
  ui::setLook(ring, ui::looks::fill(theme::accent, ring->width() / 2));
  auto* image = new NetworkImage(ring);
  // A 28 picture placed at 2, 2 inside the 32 ring leaves 2 pixels of accent colour on every side
  // (2 + 28 + 2). The ring's radius of 16, half its width, makes it a circle.
  image->setGeometry(2, 2, 28, 28);
  image->setShape(NetworkImage::Shape::Circle);
  image->setBackground(theme::surface);
  image->setFit(NetworkImage::Fit::Cover);
  // Without a logo no address is set, and the plain background stays inside the ring.
  if (!logo.isEmpty()) image->setUrl(NetworkImage::backendImageUrl(logo));
  return ring;
}

QWidget* chipButton(const QString& text, const QColor& fill, const QColor& border, const QColor& textColor,
                    std::function<void()> onTap, const QString& objectName) {
  ui::ButtonStyle style = flatButton(fill, 13, theme::type::small, QFont::Bold);
  style.fontInSheet = false;  // a page may show its chips smaller
  style.textColor = textColor;
  style.border = border;
  style.borderWidth = 1;
  style.hoverBorderWidth = 2;
  style.padV = 4;
  style.padH = 14;
  // 18 of text, 4 of padding above and below and an outline of 1 on both edges: 18 + 8 + 2 = 28.
  style.minHeight = 28;  // 18 of text inside the padding and the outline
  QPushButton* chip = ui::button(text, style);
  if (!objectName.isEmpty()) chip->setObjectName(objectName);
  chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The action is copied into the connection and lives as long as the chip. An empty one is
  // allowed: calling it unchecked would throw.
  QObject::connect(chip, &QPushButton::clicked, chip, [onTap] {
    if (onTap) onTap();
  });
  return chip;
}

// The outer margins leave room for the card's shadow, which would otherwise be cut at the holder's
// edge. The trailing widget goes on its own line under the street; with none, the card ends at the
// street.
QWidget* addressCard(const AddressModel& address, QWidget* trailing) {
  auto* holder = new QWidget;
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(theme::space::l, theme::space::sm, theme::space::l, theme::space::sm);
  QFrame* card = ui::card(QStringLiteral("addressCard"),
                          {.radius = theme::radius::card, .shadowBlur = 10, .shadowOffset = 2, .shadowAlpha = 45});
  outer->addWidget(card);

  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(theme::space::ml, theme::space::m, theme::space::ml, theme::space::m);
  column->setSpacing(theme::space::sm);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(theme::space::sm);
  auto* marker = new QLabel;
  marker->setPixmap(symbolIcon(QStringLiteral("geo-alt-fill"), 16, theme::textHint));
  titleRow->addWidget(marker);
  auto* title = new ElidedLabel(address.instructions + QStringLiteral(" ( ") + address.contactPhone + QStringLiteral(" )"));
  title->setObjectName(QStringLiteral("addressTitle"));
  // A small minimum lets the title shrink and be elided in a narrow card instead of forcing the
  // card wider.
  title->setMinimumWidth(40);
  ui::styleLabel(title, ui::text::strong());
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  // The street wraps at the card's width (a word too long for it breaks inside), the card
  // growing with it.
  QLabel* street = ui::label(address.street, ui::text::secondary(), Qt::AlignLeft | Qt::AlignVCenter, ui::Wrap::Anywhere);
  street->setObjectName(QStringLiteral("addressStreet"));
  // The chip row below uses the same left margin of 22, so street and chip start on one line;
  // change both together.
  street->setContentsMargins(22, 0, 0, 0);
  column->addWidget(street);
  if (trailing) {
    auto* chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(22, theme::space::xxs, 0, 0);
    chipRow->addWidget(trailing);
    chipRow->addStretch();
    column->addLayout(chipRow);
  }
  return holder;
}

// ---------------------------------------------------------------------------------------------

PagedList::PagedList(QWidget* parent) : QWidget(parent) {
  // Rows and empty view are the two pages of the stack. The indicators are children of the list
  // but not in that layout, so they float above either page and have to be placed by hand.
  stack_ = new QStackedLayout(this);
  emptyHolder_ = new QWidget;
  auto* emptyLayout = new QVBoxLayout(emptyHolder_);
  emptyLayout->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(emptyHolder_);

  column_ = new LazyColumn;
  column_->setObjectName(QStringLiteral("pagedListScroll"));
  column_->setPadding(QMargins(0, 6, 0, 12));
  stack_->addWidget(column_);
  // Wheel movements over the scroll area arrive at its viewport, so that is the object to watch
  // for a pull.
  column_->viewport()->installEventFilter(this);

  connect(column_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    const QScrollBar* bar = column_->verticalScrollBar();
    // A list that fits its window has a maximum of 0, where the value 0 would be both top and end.
    // Without the first test, emptying a scrolled list could ask for another page.
    if (bar->maximum() > 0 && value == bar->maximum()) emit endReached();
  });

  spinner_ = new CircularProgressIndicator(this);
  spinner_->setObjectName(QStringLiteral("listSpinner"));
  spinner_->setFixedSize(36, 36);
  spinner_->hide();
  refreshIndicator_ = new CircularProgressIndicator(this, 2.5);
  refreshIndicator_->setObjectName(QStringLiteral("refreshIndicator"));
  refreshIndicator_->setFixedSize(30, 30);
  refreshIndicator_->hide();
  updateView();
}

void PagedList::setRowBuilder(std::function<QWidget*(int)> builder) {
  column_->setRowBuilder([this, builder = std::move(builder)](int index) -> QWidget* {
    QWidget* row = builder ? builder(index) : nullptr;
    if (!row) return nullptr;
    // A drag that starts on a row pulls the list too.
    std::function<void(QObject*)> watch = [&](QObject* o) {
      o->installEventFilter(this);
      for (QObject* c : o->children())
        if (c->isWidgetType()) watch(c);
    };
    watch(row);
    return row;
  });
}

void PagedList::setCount(int count) {
  column_->setCount(count);
  updateView();
}

int PagedList::rowCount() const { return column_->count(); }

QWidget* PagedList::rowWidget(int index) const { return column_->rowWidget(index); }

// Takes over the new view and removes the old one with deleteLater, so it may be replaced from
// within one of its own events. The remembered text is cleared because a custom view has none to
// compare with.
void PagedList::setEmptyView(QWidget* view) {
  emptyText_.clear();
  if (empty_) empty_->deleteLater();
  empty_ = view;
  if (view) emptyHolder_->layout()->addWidget(view);
  updateView();
}

void PagedList::setEmptyText(const QString& text) {
  // The same text keeps the view already shown, so repeated answers do not rebuild it. The text is
  // stored only after setEmptyView, which clears it.
  if (empty_ && text == emptyText_) return;
  setEmptyView(muestraWidgetSinDatos(text));
  emptyText_ = text;
}

void PagedList::setLoading(bool loading) {
  loading_ = loading;
  updateView();
}

void PagedList::setRefreshing(bool refreshing) {
  refreshing_ = refreshing;
  updateView();
}

// With no rows neither indicator shows, even while loading_ or refreshing_ is set; the flags are
// kept and take effect once rows arrive. The indicators are raised last because they share their
// parent with the stacked pages and must lie above them.
void PagedList::updateView() {
  const bool hasRows = rowCount() > 0;
  stack_->setCurrentWidget(hasRows ? static_cast<QWidget*>(column_) : emptyHolder_);
  spinner_->setVisible(hasRows && loading_);
  refreshIndicator_->setVisible(hasRows && refreshing_);
  placeOverlays();
  spinner_->raise();
  refreshIndicator_->raise();
}

void PagedList::placeOverlays() {
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
  refreshIndicator_->move((width() - refreshIndicator_->width()) / 2, 10);
}

void PagedList::resizeEvent(QResizeEvent*) {
  // Rows stay readable in a wide window: at most kMaxRowWidth, in the middle.
  const int side = std::max(0, (width() - kMaxRowWidth) / 2);
  if (side != side_) {
    side_ = side;
    column_->setPadding(QMargins(side, 6, side, 12));
  }
  placeOverlays();
}

// Watches for a pull past the top without consuming anything: the events go on to the rows, so
// taps and swipes still work.
bool PagedList::eventFilter(QObject* watched, QEvent* event) {
  const QScrollBar* bar = column_->verticalScrollBar();
  const bool atTop = bar->value() == 0;
  switch (event->type()) {
    case QEvent::Wheel: {
      // An unhandled wheel event travels up from child to parent, and each watched widget on the
      // way would see it. Counting it only at the viewport adds it once.
      if (watched != column_->viewport()) break;
      const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (dy > 0 && atTop) {
        // A usual notch is 120, so two make 240; finer devices add up smaller steps. Scrolling
        // down, or turning the wheel while away from the top, starts the sum again.
        wheelPull_ += dy;
        if (wheelPull_ >= 240) {  // two notches past the top
          wheelPull_ = 0;
          emit refreshRequested();
        }
      } else {
        wheelPull_ = 0;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A pull counts only if the left button went down while the list was at its top. The start
      // is kept in global coordinates because successive events may come from different widgets,
      // each with its own origin.
      dragging_ = e->button() == Qt::LeftButton && atTop;
      dragStartY_ = int(e->globalPosition().y());
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (dragging_ && atTop && int(e->globalPosition().y()) - dragStartY_ > kPullThreshold) {
        // Disarmed before the signal, so one drag asks for one reload however far it goes on.
        dragging_ = false;
        emit refreshRequested();
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

