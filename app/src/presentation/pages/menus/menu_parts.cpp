#include "presentation/pages/menus/menu_parts.h"

#include "core/config/constants.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/ui/dialogs.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"
#include "presentation/ui/top_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

MenuRepositories MenuRepositories::real() {
  MenuRepositories r;
  r.menu = [] { return RestaurantMenuRepository::create(); };
  r.items = [] { return RestaurantMenuItemRepository::create(); };
  r.extras = [] { return RestaurantMenuExtraSectionRepository::create(); };
  r.schedules = [] { return RestaurantMenuSchedulesRepository::create(); };
  r.timing = [] { return RestaurantTimingRepository::create(); };
  return r;
}

namespace menus {

QLabel* label(const QString& text, int pixelSize, const QColor& color, bool bold, bool italic) {
  return label(new QLabel(text), pixelSize, color, bold, italic);
}

QLabel* label(QLabel* l, int pixelSize, const QColor& color, bool bold, bool italic) {
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setItalic(italic);
  l->setFont(f);
  // Inside a scroll area a label draws with the Text role (its background is Base).
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::Text, color);
  l->setPalette(p);
  return l;
}

QToolButton* roundButton(const QString& symbol, const QString& objectName, const QString& toolTip) {
  auto* b = new QToolButton;
  b->setObjectName(objectName);
  b->setToolTip(toolTip);
  b->setCursor(Qt::PointingHandCursor);
  b->setIcon(QIcon(symbolIcon(symbol, 20, Qt::white)));
  b->setIconSize(QSize(20, 20));
  b->setFixedSize(40, 40);
  b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }"
                                  "QToolButton:hover { background: %2; }"
                                  "QToolButton:pressed { background: %3; }")
                       .arg(kOrange.name(), kOrange.lighter(110).name(), kOrange.darker(112).name()));
  return b;
}

MenuPageFrame::MenuPageFrame(const QString& actionSymbol, const QString& actionName, bool bottomBar,
                             double bodyHeightFactor, QWidget* parent)
    : QWidget(parent), bodyHeightFactor_(bodyHeightFactor) {
  paintWhite(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new TopBar;
  back_ = roundButton(QStringLiteral("arrow-left"), QStringLiteral("menuBack"), QStringLiteral("Regresar"));
  connect(back_, &QToolButton::clicked, this, &MenuPageFrame::closePage);
  bar->setLeading(back_);
  if (!actionSymbol.isEmpty()) {
    action_ = roundButton(actionSymbol, actionName, {});
    bar->addAction(action_);
  }
  column->addWidget(bar);

  bodyHolder_ = new QWidget;
  body_ = new QVBoxLayout(bodyHolder_);
  body_->setContentsMargins(16, 4, 16, 0);
  body_->setSpacing(6);
  column->addWidget(bodyHolder_, 1);
  if (bottomBar) column->addWidget(new NavigationBarPage(prefs()));
}

void MenuPageFrame::closePage() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
}

bool MenuPageFrame::isShown() const {
  const Route* r = Route::of(this);
  return r && r->isActive();
}

void MenuPageFrame::limitHeight(QWidget* widget, double factor) {
  limits_.append({QPointer<QWidget>(widget), factor});
  widget->setMaximumHeight(int(window()->height() * factor));
}

QLabel* MenuPageFrame::addHeading(const QString& heading, const QString& help, bool justify) {
  QLabel* title = label(heading, 18, QColor(0x21, 0x21, 0x21), true);
  title->setObjectName(QStringLiteral("pageHeading"));
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  body_->addWidget(title);
  QLabel* text = label(help, 12, kHelpGrey);
  text->setObjectName(QStringLiteral("pageHelp"));
  text->setWordWrap(true);
  if (justify) text->setAlignment(Qt::AlignJustify);
  body_->addWidget(text);
  body_->addWidget(blackDivider());
  return title;
}

void MenuPageFrame::addListArea(const MenuListArea& area, const QString& name, double heightFactor, int bottomSpace) {
  area.list()->setObjectName(name);
  area.list()->setPadding(QMargins(0, 6, 0, bottomSpace));
  limitHeight(area.view(), heightFactor);
  body_->addWidget(area.view(), 1);
}

void MenuPageFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!started_) {
    started_ = true;
    refresh();
  }
}

MenuListArea::MenuListArea(const QString& errorText, const QString& emptyText, ReorderableList::RowBuilder builder,
                           bool reorderable) {
  stack_ = new QStackedWidget;
  list_ = new ReorderableList;
  list_->setReorderable(reorderable);
  list_->setRowBuilder(std::move(builder));
  stack_->addWidget(list_);
  empty_ = muestraWidgetSinDatos(emptyText);
  stack_->addWidget(empty_);
  nothing_ = new QWidget;
  stack_->addWidget(nothing_);
  view_ = new ReadView(errorText, stack_);
}

void MenuListArea::showRows(int count, bool changed) {
  stack_->setCurrentWidget(count == 0 ? empty_ : static_cast<QWidget*>(list_));
  if (!changed) return;
  list_->setCount(count);
  list_->rebuildRows();
}

void MenuListArea::showNothing() { stack_->setCurrentWidget(nothing_); }

bool MenuListArea::showsNothing() const { return stack_->currentWidget() == nothing_; }

QFrame* blackDivider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: black;"));
  return line;
}

void MenuPageFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int h = window()->height();
  if (bodyHeightFactor_ > 0) bodyHolder_->setMaximumHeight(int(h * bodyHeightFactor_));
  for (const auto& [widget, factor] : limits_)
    if (widget) widget->setMaximumHeight(int(h * factor));
}

MenuCard::MenuCard(const QColor& edge, QWidget* parent) : QWidget(parent), edge_(edge) {
  setAttribute(Qt::WA_TranslucentBackground);
  column_ = new QVBoxLayout(this);
  // The card is drawn inset by 4 x 3; its edge takes 8 more at the left.
  column_->setContentsMargins(4 + 8 + 12, 3 + 10, 4 + 12, 3 + 8);
  column_->setSpacing(6);
}

void MenuCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(4, 3, -4, -3);
  p.setPen(Qt::NoPen);
  // A soft lift.
  p.setBrush(QColor(0, 0, 0, 18));
  p.drawRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), 6, 6);
  p.setBrush(QColor(0, 0, 0, 10));
  p.drawRoundedRect(card.adjusted(-1, 1, 1, 2.5), 7, 7);
  QPainterPath shape;
  shape.addRoundedRect(card, 6, 6);
  p.fillPath(shape, Qt::white);
  p.setClipPath(shape);
  p.fillRect(QRectF(card.left(), card.top(), 8, card.height()), edge_);
}

void MenuCard::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit doubleTapped();
}

namespace {

// A flat button drawn by hand (no style sheet: rows are built while scrolling): a symbol over
// a short label, a light ground under the pointer.
class SmallButton : public QToolButton {
 public:
  SmallButton(const QString& symbol, const QString& text) : icon_(symbolIcon(symbol, 18, QColor(0x42, 0x42, 0x42))) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 14, 18 + 4 + fm.height() + 8};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(isDown() ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xF5, 0xF5, 0xF5));
      p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    p.drawPixmap((width() - 18) / 2, 4, icon_);
    p.setPen(QColor(0x42, 0x42, 0x42));
    p.drawText(QRect(0, 4 + 18 + 2, width(), height() - 24), Qt::AlignHCenter | Qt::AlignTop, text());
  }

 private:
  QPixmap icon_;
};

}  // namespace

QToolButton* smallButton(const QString& symbol, const QString& text, const QString& objectName) {
  auto* b = new SmallButton(symbol, text);
  b->setObjectName(objectName);
  return b;
}

ToggleSwitch* rowSwitch(bool on, const QString& objectName) {
  auto* s = new ToggleSwitch;
  s->setObjectName(objectName);
  s->setChecked(on);
  s->setControlled(true);
  return s;
}

SwipeRow* deleteSwipe(QWidget* row, std::function<void()> onSwiped) {
  auto* swipe = new SwipeRow(row);
  SwipeRow::Background band;
  band.color = kRed;
  band.icon = symbolIcon(QStringLiteral("x-square"), 24, Qt::white);
  band.label = QStringLiteral("ELIMINAR");
  band.labelPixelSize = 13;
  band.radius = 6;
  band.iconAboveLabel = true;
  swipe->setBackground(SwipeRow::Direction::EndToStart, band);
  QObject::connect(swipe, &SwipeRow::swiped, swipe, [onSwiped = std::move(onSwiped)](SwipeRow::Direction) { onSwiped(); });
  return swipe;
}

void TappableImage::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text_) + 2, fm.height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics fm(font());
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text_, Qt::ElideRight, width()));
}

RouteResult showDeleteDialog(QWidget* context, const QString& title, const QString& message,
                             std::function<void(QPointer<QWidget> dialog)> onDelete) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return RouteResult::completed();
  QWidget* panel = dialogPanel(title, message);
  panel->setObjectName(QStringLiteral("deleteDialog"));
  auto* layout = static_cast<QVBoxLayout*>(panel->layout());
  layout->addSpacing(6);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  QPushButton* cancel = dialogActionButton(QStringLiteral("Cancelar"), kLightGrey, Qt::black, 8);
  cancel->setObjectName(QStringLiteral("dialogCancel"));
  QPushButton* confirm = dialogActionButton(QStringLiteral("Eliminar"), kRed, Qt::white, 8);
  confirm->setObjectName(QStringLiteral("dialogDelete"));
  buttons->addWidget(cancel, 1);
  buttons->addWidget(confirm, 1);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, panel, [panel] { closeDialogOf(panel); });
  QObject::connect(confirm, &QPushButton::clicked, panel, [panel, onDelete] {
    if (onDelete) onDelete(QPointer<QWidget>(panel));
  });
  return nav->showDialog(panel, true, QStringLiteral("deleteDialog"));
}

void closeRouteOf(QWidget* widget) {
  if (!widget) return;
  if (Route* r = Route::of(widget); r && r->isActive()) r->navigator()->removeRoute(r);
}

bool isRouteOpen(const QWidget* widget) {
  if (!widget) return false;
  const Route* r = Route::of(widget);
  return r && r->isActive();
}

QPointer<Route> openWaitDialog(QWidget* context, const QString& text) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return {};
  mostrarLoading(context, text);
  return QPointer<Route>(nav->top());
}

void closeRoute(const QPointer<Route>& route) {
  if (route && route->isActive()) route->navigator()->removeRoute(route.data());
}

QWidget* activeSwitchRow(bool value, std::function<void(bool)> onChanged) {
  auto* s = new BottomSheetSwitch(value, std::move(onChanged));
  s->setObjectName(QStringLiteral("sheetActive"));
  return labelledRow(QStringLiteral("¿Está activo?: "), s, true);
}

QWidget* labelledRow(const QString& text, QWidget* control, bool alignRight) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  if (alignRight) row->addStretch(1);
  row->addWidget(label(text, 14, QColor(0x21, 0x21, 0x21), true));
  row->addWidget(control);
  if (!alignRight) row->addStretch(1);
  return w;
}

}  // namespace menus
