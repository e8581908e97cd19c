#include "presentation/pages/profile/profile_parts.h"

#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/ui/dialogs.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/ui/top_bar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace profile_ui {

QToolButton* orangeBackButton(BackShape shape) {
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("backButton"));
  button->setIcon(QIcon(symbolIcon(QStringLiteral("arrow-left"), 20, Qt::white)));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(38, 38);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(QStringLiteral("Regresar"));
  const int radius = shape == BackShape::Round ? 19 : 6;
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                                       "QToolButton:hover { background: %3; }")
                            .arg(kOrange.name())
                            .arg(radius)
                            .arg(kOrange.darker(110).name()));
  QObject::connect(button, &QToolButton::clicked, button, [button] {
    if (Navigator* nav = Navigator::of(button)) nav->maybePop();
  });
  return button;
}

PageFrame framePage(QWidget* page, QWidget* body, BackShape back, bool withBottomBar, const QString& title) {
  paintWhite(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  PageFrame frame;
  frame.topBar = new TopBar;
  frame.topBar->setLeading(orangeBackButton(back));
  if (!title.isEmpty()) {
    frame.topBar->setTitle(title);
    frame.topBar->titleLabel()->setAlignment(Qt::AlignCenter);
    // Balances the back button so that the title sits in the middle.
    auto* balance = new QWidget;
    balance->setFixedSize(38, 38);
    frame.topBar->addAction(balance);
  }
  column->addWidget(frame.topBar);
  column->addWidget(body, 1);
  if (withBottomBar) {
    frame.bottomBar = new NavigationBarPage(prefs());
    column->addWidget(frame.bottomBar);
  }
  return frame;
}

QPointer<Route> showWait(QWidget* context) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return {};
  mostrarLoading(context);
  return QPointer<Route>(nav->top());
}

void closeRoute(const QPointer<Route>& route) {
  if (route && route->isActive()) route->navigator()->removeRoute(route.data());
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
  return line;
}

RoundedPanel::RoundedPanel(int radius, QColor fill, QWidget* parent) : QWidget(parent), radius_(radius), fill_(fill) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void RoundedPanel::setBorder(const QColor& color, qreal width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal inset = borderWidth_ / 2;
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, radius_);
  p.fillPath(path, fill_);
  if (borderWidth_ > 0) {
    p.setPen(QPen(border_, borderWidth_));
    p.drawPath(path);
  }
}

TapArea::TapArea(QWidget* parent) : QWidget(parent), longPress_(new QTimer(this)) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  longPress_->setSingleShot(true);
  longPress_->setInterval(500);
  connect(longPress_, &QTimer::timeout, this, [this] {
    longFired_ = true;
    emit longPressed();
  });
}

void TapArea::paintEvent(QPaintEvent*) {
  if (!inside_ || hover_.alpha() == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 8, 8);
  p.fillPath(path, hover_);
}

void TapArea::enterEvent(QEnterEvent*) {
  inside_ = true;
  update();
}

void TapArea::leaveEvent(QEvent*) {
  inside_ = false;
  update();
}

void TapArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  longFired_ = false;
  longPress_->start();
}

void TapArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  longPress_->stop();
  if (!longFired_ && rect().contains(e->position().toPoint())) emit tapped();
}

QScrollArea* whiteScroll(QWidget* content, const QString& name) {
  auto* scroll = new QScrollArea;
  if (!name.isEmpty()) scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QString body = (name.isEmpty() ? QStringLiteral("scroll") : name) + QStringLiteral("Body");
  content->setObjectName(body);
  content->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(body));
  scroll->setWidget(content);
  return scroll;
}

namespace {
// The two views of a list page, the empty-list view first.
QStackedWidget* listViews(const QString& emptyMessage) {
  auto* views = new QStackedWidget;
  auto* empty = new QWidget;
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addWidget(muestraWidgetSinDatos(emptyMessage));
  views->addWidget(empty);
  return views;
}
}  // namespace

CardList cardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing) {
  CardList list;
  list.views = listViews(emptyMessage);
  auto* column = new QWidget;
  list.cards = new QVBoxLayout(column);
  list.cards->setContentsMargins(margins);
  list.cards->setSpacing(spacing);
  list.cards->addStretch(1);
  list.scroll = whiteScroll(column, name);
  list.views->addWidget(list.scroll);
  return list;
}

LazyCardList lazyCardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing) {
  LazyCardList list;
  list.views = listViews(emptyMessage);
  list.column = new LazyColumn;
  list.column->setObjectName(name);
  list.column->setPadding(margins);
  list.column->setSpacing(spacing);
  list.views->addWidget(list.column);
  return list;
}

void LazyCardList::showEmpty() { views->setCurrentIndex(0); }
void LazyCardList::showList() { views->setCurrentIndex(1); }

void LazyCardList::setRows(int count, std::function<QWidget*(int)> builder) {
  column->setRowBuilder(std::move(builder));
  column->setCount(count);
}

void CardList::showEmpty() { views->setCurrentIndex(0); }
void CardList::showList() { views->setCurrentIndex(1); }

void CardList::clear() {
  while (cards->count() > 1) {
    QLayoutItem* item = cards->takeAt(0);
    delete item->widget();
    delete item;
  }
}

QPushButton* addConfirmRow(QWidget* panel, const QString& confirm, const QColor& background, const QColor& foreground,
                           const QString& confirmName) {
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  QPushButton* cancel = dialogActionButton(QStringLiteral("Cancelar"), QColor(0xE0, 0xE0, 0xE0), Qt::black, 8);
  cancel->setObjectName(QStringLiteral("cancelar"));
  QPushButton* ok = dialogActionButton(confirm, background, foreground, 8);
  ok->setObjectName(confirmName);
  row->addWidget(cancel, 1);
  row->addWidget(ok, 1);
  auto* column = static_cast<QVBoxLayout*>(panel->layout());
  column->addSpacing(6);
  column->addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, panel, [panel] { closeDialogOf(panel); });
  return ok;
}

QPushButton* solidButton(const QString& text, const QColor& background, int width, int radius, int pixelSize) {
  auto* button = new QPushButton(text);
  button->setFixedWidth(width);
  button->setMinimumHeight(pixelSize >= 14 ? 44 : 38);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                                       " font-weight: bold; font-size: %3px; } QPushButton:hover { background: %4; }")
                            .arg(background.name())
                            .arg(radius)
                            .arg(pixelSize)
                            .arg(background.lighter(112).name()));
  return button;
}

namespace {
class SettleFilter : public QObject {
 public:
  SettleFilter(QWidget* widget, std::function<void()> fn, int ms) : QObject(widget), fn_(std::move(fn)) {
    timer_.setSingleShot(true);
    timer_.setInterval(ms);
    connect(&timer_, &QTimer::timeout, this, [this] { fn_(); });
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The first placement of a page is not a change of the window's size.
    if (e->type() == QEvent::Resize && static_cast<QWidget*>(watched)->isVisible() &&
        static_cast<QResizeEvent*>(e)->oldSize().isValid())
      timer_.start();
    return false;
  }

 private:
  std::function<void()> fn_;
  QTimer timer_;
};
}  // namespace

void onSettledResize(QWidget* widget, std::function<void()> fn, int settleMs) {
  new SettleFilter(widget, std::move(fn), settleMs);
}

QHBoxLayout* cardDateLine(const QString& date, const QString& name) {
  auto* line = new QHBoxLayout;
  line->setSpacing(4);
  line->addStretch(1);
  auto* calendar = new QLabel;
  calendar->setPixmap(symbolIcon(QStringLiteral("calendar3"), 12, kGreyText));
  line->addWidget(calendar);
  QLabel* label = textLabel(date, 11, QFont::Normal, kGreyText, Qt::AlignRight | Qt::AlignVCenter);
  label->setObjectName(name);
  label->setWordWrap(false);
  line->addWidget(label);
  return line;
}

}  // namespace profile_ui
