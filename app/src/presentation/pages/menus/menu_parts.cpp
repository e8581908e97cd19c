/*
 * Builds the common frame, list area, cards, buttons, dialogs and sheet rows of the menu pages. A
 * page constructed on the frame fills its body first and reads no data until it is first shown,
 * when showEvent calls the page's own refresh. The answer then goes through MenuListArea, which
 * picks between rows, empty text and blank and rebuilds the rows only if the answer changed.
 * Height limits are kept as parts of the window's height and worked out again on each resize. The
 * row helpers only report taps and swipes; the pages decide what follows.
 */
#include "presentation/pages/menus/menu_parts.h"

#include "core/config/constants.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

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

// Each member is a factory that runs when a page calls it, so building or copying this struct
// creates no repository.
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

ui::IconButtonStyle roundButtonStyle() {
  ui::IconButtonStyle style = ui::iconButtons::round();
  style.pressedDarker = 112;
  return style;
}

QToolButton* roundButton(const QString& symbol, const QString& objectName, const QString& toolTip) {
  QToolButton* b = ui::iconButton(symbol, roundButtonStyle(), toolTip);
  b->setObjectName(objectName);
  return b;
}

// The body holder takes the stretch, so the title bar keeps its place at the top and the bottom
// bar, if there is one, at the foot. With an empty actionSymbol no action button is made and
// actionButton() stays null, so a page that connects to it must pass a symbol.
MenuPageFrame::MenuPageFrame(const QString& actionSymbol, const QString& actionName, NavigationBarPage* bottomBar,
                             double bodyHeightFactor, QWidget* parent)
    : QWidget(parent), bodyHeightFactor_(bodyHeightFactor) {
  QVBoxLayout* column = ui::pageColumn(this);
  auto* bar = new TopBar;
  back_ = ui::backButton(roundButtonStyle(), QStringLiteral("menuBack"), [this] { closePage(); });
  bar->setLeading(back_);
  if (!actionSymbol.isEmpty()) {
    action_ = roundButton(actionSymbol, actionName);
    bar->addAction(action_);
  }
  column->addWidget(bar);

  bodyHolder_ = new QWidget;
  body_ = new QVBoxLayout(bodyHolder_);
  body_->setContentsMargins(theme::space::l, theme::space::xs, theme::space::l, 0);
  body_->setSpacing(theme::space::sm);
  column->addWidget(bodyHolder_, 1);
  if (bottomBar) column->addWidget(bottomBar);
}

// Removes this page's own route wherever it lies on the navigator, so a page opened over it stays.
// A page that has no route is left as it is.
void MenuPageFrame::closePage() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
}

bool MenuPageFrame::isShown() const {
  const Route* r = Route::of(this);
  return r && r->isActive();
}

// The limit is set at once and remembered for resizeEvent, since the window may get another height
// later. The product is cut to whole pixels: 601 high at 0.75 gives 450. The QPointer lets a
// widget die before the page does.
void MenuPageFrame::limitHeight(QWidget* widget, double factor) {
  limits_.append({QPointer<QWidget>(widget), factor});
  widget->setMaximumHeight(int(window()->height() * factor));
}

// Appends to the body, so it has to be called before addListArea for the heading to stand over the
// list. The title is returned for a page that changes it later.
QLabel* MenuPageFrame::addHeading(const QString& heading, const QString& help, bool justify) {
  // A category's name may be one word longer than the page is wide: it breaks inside it.
  QLabel* title = ui::label(heading, ui::text::title(), Qt::AlignCenter, ui::Wrap::Anywhere, ui::Paint::Palette);
  title->setObjectName(QStringLiteral("pageHeading"));
  body_->addWidget(title);
  QLabel* text = menuLabel(help, ui::text::caption());
  text->setObjectName(QStringLiteral("pageHelp"));
  text->setWordWrap(true);
  if (justify) text->setAlignment(Qt::AlignJustify);
  body_->addWidget(text);
  body_->addWidget(ui::divider(theme::palette::black));
  return title;
}

// The stretch of 1 lets the list take the free height, while limitHeight caps it; bottomSpace is
// padding inside the list, after its last row.
void MenuPageFrame::addListArea(const MenuListArea& area, const QString& name, double heightFactor, int bottomSpace) {
  area.list()->setObjectName(name);
  area.list()->setPadding(QMargins(0, 6, 0, bottomSpace));
  limitHeight(area.view(), heightFactor);
  body_->addWidget(area.view(), 1);
}

// The first read waits for the first showing because a virtual call from the frame's constructor
// would not reach the derived page's refresh. The flag is set before the call and never cleared,
// so hiding and showing the page again reads nothing.
void MenuPageFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!started_) {
    started_ = true;
    refresh();
  }
}

// The three stack pages are made once and only switched later. view_ has no parent yet; it gets
// one when addListArea puts it in the page's layout.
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

// The visible stack page is chosen even for an unchanged answer, because showNothing may have
// hidden the list since the last one. Only then may an unchanged answer leave, keeping its built
// rows. A changed answer can have the old count, say when one price differs, so the rows are
// rebuilt explicitly after setCount.
void MenuListArea::showRows(int count, bool changed) {
  stack_->setCurrentWidget(count == 0 ? empty_ : static_cast<QWidget*>(list_));
  if (!changed) return;
  list_->setCount(count);
  list_->rebuildRows();
}

void MenuListArea::showNothing() { stack_->setCurrentWidget(nothing_); }

bool MenuListArea::showsNothing() const { return stack_->currentWidget() == nothing_; }

// Limits follow the window's height, not the page's own: with 800 pixels and a factor of 0.87 the
// body gets at most 696. A factor of 0 or less leaves the body unlimited, and widgets that have
// died are skipped.
void MenuPageFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int h = window()->height();
  if (bodyHeightFactor_ > 0) bodyHolder_->setMaximumHeight(int(h * bodyHeightFactor_));
  for (const auto& [widget, factor] : limits_)
    if (widget) widget->setMaximumHeight(int(h * factor));
}

// The translucent background lets the ground behind show around the rounded card. The margins sum
// to 24 left, 13 top, 16 right and 11 bottom, so the content starts 12 pixels after the coloured
// edge.
MenuCard::MenuCard(const QColor& edge, QWidget* parent) : QWidget(parent), edge_(edge) {
  setAttribute(Qt::WA_TranslucentBackground);
  column_ = new QVBoxLayout(this);
  // The card is drawn inset by 4 x 3; its edge takes 8 more at the left.
  column_->setContentsMargins(4 + 8 + 12, 3 + 10, 4 + 12, 3 + 8);
  column_->setSpacing(theme::space::sm);
}

// Painting goes from back to front: two faint, slightly larger shapes, then the card over them.
// The clip is set before the edge is filled, otherwise the straight 8 pixel strip would stick out
// at the rounded left corners.
void MenuCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(4, 3, -4, -3);
  p.setPen(Qt::NoPen);
  // A soft lift.
  p.setBrush(theme::shade(18));
  p.drawRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), 6, 6);
  p.setBrush(theme::shade(10));
  p.drawRoundedRect(card.adjusted(-1, 1, 1, 2.5), 7, 7);
  QPainterPath shape;
  shape.addRoundedRect(card, 6, 6);
  p.fillPath(shape, theme::surface);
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
  SmallButton(const QString& symbol, const QString& text) : icon_(symbolIcon(symbol, 18, theme::textStrong)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Asks Qt to repaint when the pointer enters or leaves, which the underMouse() ground in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setPixelSize(theme::type::caption);
    setFont(f);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // Must agree with paintEvent, which puts the symbol at 4 and the text at 24. With a font 14
    // high the button is 44 high, leaving 20 for the text.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 14, 18 + 4 + fm.height() + 8};
  }
  // Equal to the size hint, so a layout short of room does not squeeze the label.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
      p.setPen(Qt::NoPen);
      p.setBrush(isDown() ? theme::palette::grey200 : theme::palette::grey100);
      p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    p.drawPixmap((width() - 18) / 2, 4, icon_);
    p.setPen(theme::textStrong);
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
  // A refused change can read back a list equal to the kept one, and then no row is rebuilt. A
  // switch that had flipped itself on the tap would go on showing the wrong state.
  s->setControlled(true);
  return s;
}

SwipeRow* deleteSwipe(QWidget* row, std::function<void()> onSwiped) {
  auto* swipe = new SwipeRow(row);
  SwipeRow::Background band;
  band.color = theme::danger;
  band.icon = symbolIcon(QStringLiteral("x-square"), 24, theme::palette::white);
  band.label = QStringLiteral("ELIMINAR");
  band.labelPixelSize = 13;
  band.radius = 6;
  band.iconAboveLabel = true;
  swipe->setBackground(SwipeRow::Direction::EndToStart, band);
  // The swipe row is also the connection's context, so the callback it owns goes away with the
  // row.
  QObject::connect(swipe, &SwipeRow::swiped, swipe, [onSwiped = std::move(onSwiped)](SwipeRow::Direction) { onSwiped(); });
  return swipe;
}

// Counts as a tap only if the left button is let go inside the picture; dragging off it before
// releasing cancels.
void TappableImage::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit tapped();
}

RouteResult showDeleteDialog(QWidget* context, const QString& title, const QString& message,
                             std::function<void(QPointer<QWidget> dialog)> onDelete) {
  ui::ConfirmDialog dialog;
  dialog.title = title;
  dialog.message = message;
  dialog.confirmText = QStringLiteral("Eliminar");
  dialog.name = QStringLiteral("deleteDialog");
  // deleteButtonOf looks the button up by this name, and deleteConfirmed holds that button during
  // the request, so both places must change together.
  dialog.confirmName = QStringLiteral("dialogDelete");
  return ui::showConfirmDialog(context, dialog, std::move(onDelete));
}

// A dialog that has already gone arrives here as null and gives null.
QAbstractButton* deleteButtonOf(const QWidget* dialog) {
  return dialog ? dialog->findChild<QAbstractButton*>(QStringLiteral("dialogDelete")) : nullptr;
}

SheetTextField* addSheetField(EditSheet* sheet, const QString& label, const QString& hint, const QString& requiredMessage,
                              const QString& name, const QString& text, QObject* context,
                              std::function<void(const QString&)> onEdited) {
  auto* field = new SheetTextField(label, hint, requiredMessage);
  field->edit()->setObjectName(name);
  field->setText(text);
  // textEdited fires for the user's typing but not for setText, so neither the starting text nor a
  // later setText from code reaches onEdited.
  QObject::connect(field->edit(), &QLineEdit::textEdited, context, std::move(onEdited));
  sheet->fields()->addWidget(field);
  return field;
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
  row->setSpacing(theme::space::s);
  // The stretch takes the spare width on the side away from the alignment, before the label here
  // or after the control below.
  if (alignRight) row->addStretch(1);
  row->addWidget(menuLabel(text, ui::text::strong()));
  row->addWidget(control);
  if (!alignRight) row->addStretch(1);
  return w;
}

}  // namespace menus
