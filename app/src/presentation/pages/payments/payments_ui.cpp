/*
 * Builds the widgets shared by the payment, coupon and benefit pages, and converts their dates to
 * and from text. LazyList switches between a lazy column of rows and a scrolling empty message,
 * and both ways of filling it go through showRows(), which resets the two sides.
 * showConfirmDialog() starts a request from the confirming button and hands it to runConfirmed(),
 * which closes the dialog, refreshes the caller and then tells a failure. Dialog and page are held
 * by QPointer there, since either may go while the request runs.
 */
#include "presentation/pages/payments/payments_ui.h"

#include "core/async/task_utils.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/utils/failed_change.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace payments_ui {

ui::IconButtonStyle squareButton(int iconSize) {
  // An icon of 22 gives a square of 38.
  ui::IconButtonStyle s = ui::iconButtons::square(iconSize, iconSize + 16, theme::radius::medium);
  s.pressedDarker = 110;
  return s;
}

SwipeRow::Background deleteBand(qreal radius, int iconSize) {
  SwipeRow::Background band;
  band.color = theme::danger;
  band.icon = symbolIcon(QStringLiteral("x-circle"), iconSize, theme::surface);
  band.label = QStringLiteral("ELIMINAR");
  band.labelPixelSize = theme::type::micro;
  band.radius = radius;
  band.iconAboveLabel = true;
  return band;
}

QPushButton* brandBar(const QString& text, int height, int pixelSize) {
  // Starts from the shared brand style and zeroes its padding, corner radius and minimum height,
  // so that the fixed height below decides how high the bar is.
  ui::ButtonStyle s = ui::buttons::brand(pixelSize);
  s.radius = 0;
  s.padV = 0;
  s.padH = 0;
  s.minHeight = 0;
  s.pressedDarker = 0;
  s.disabledFill = theme::palette::grey600;
  s.fontInSheet = true;
  QPushButton* b = ui::button(text, s);
  b->setFixedHeight(height);
  return b;
}

QScrollArea* verticalScroll(QWidget* content, const QColor& background) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui::setLook(scroll, ui::looks::scrollBackground(background));
  // A null `content` gives an empty scroll area. Otherwise setWidget() makes the scroll area its
  // owner, so a caller that wants to keep the content must take it out before the area is deleted.
  if (content) {
    // The fill is tied to the object name, so a nameless content gets one; a name already given is
    // kept.
    if (content->objectName().isEmpty()) content->setObjectName(QStringLiteral("scrollContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    ui::setLook(content, ui::looks::namedFill(content->objectName(), background));
    scroll->setWidget(content);
  }
  return scroll;
}

LazyList::LazyList(QMargins padding, int spacing) {
  auto* inner = new QWidget;
  emptyRows_ = new QVBoxLayout(inner);
  emptyRows_->setContentsMargins(padding);
  emptyRows_->setSpacing(spacing);
  emptyRows_->addStretch();
  empty_ = verticalScroll(inner);
  addWidget(empty_);
  column_ = new LazyColumn;
  // Painted as the scroll areas of these pages are (their scroll bar takes its shades from it).
  ui::setLook(column_, ui::looks::lazyColumn());
  column_->setPadding(padding);
  column_->setSpacing(spacing);
  addWidget(column_);
  setCurrentWidget(column_);
}

void LazyList::showEmpty(const QString& message) {
  // Comes first: it drops the rows and any earlier message, but also brings the column to the
  // front, which the last line here turns back.
  showRows(0, {});
  QWidget* empty = muestraWidgetSinDatos(message);
  empty->setMinimumHeight(360);
  // Placed before the closing stretch, with a stretch factor of its own so that it takes the free
  // height.
  emptyRows_->insertWidget(0, empty, 1);
  setCurrentWidget(empty_);
}

void LazyList::showRows(int count, LazyColumn::RowBuilder makeRow) {
  ui::clearLayout(emptyRows_, 1);  // the closing stretch stays
  setCurrentWidget(column_);
  // Set before the count, so that the new count never meets the old builder.
  column_->setRowBuilder(std::move(makeRow));
  column_->setCount(count);
}

namespace {
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Reacts to the release of any mouse button; presses and all other events go on to the widget.
    if (e->type() != QEvent::MouseButtonRelease) return false;
    onClick_();
    // The release stops here, so the widget itself does not receive it.
    return true;
  }

 private:
  std::function<void()> onClick_;
};
}  // namespace

// The widget owns the filter as its child. A second call does not replace the first: Qt asks the
// newest filter first, and as that one consumes the release, the earlier function no longer runs.
void onClick(QWidget* widget, std::function<void()> fn) { widget->installEventFilter(new ClickFilter(widget, std::move(fn))); }

QString dateTimeText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDateTime parseDateTime(const QString& text) {
  const QString t = text.trimmed();
  // Each reading is tried only when the one before gave an invalid result; empty text fails them
  // all and comes back invalid.
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
  if (!dt.isValid()) {
    // A blank between the date and the time, as some backends write it.
    QString withT = t;
    // Index 10 is the place right after "yyyy-MM-dd": "2024-03-05 14:30:00" becomes
    // "2024-03-05T14:30:00". The size test keeps shorter text from being indexed past its end.
    if (withT.size() > 10 && withT[10] == QLatin1Char(' ')) withT[10] = QLatin1Char('T');
    dt = QDateTime::fromString(withT, Qt::ISODateWithMs);
  }
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    // A date alone counts as local midnight.
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  return dt;
}

namespace {
// `action` is held by value so that its captures last until the request ends, even if the dialog
// and its callback are gone by then. An empty result means success, a text is the cause of the
// failure.
QCoro::Task<> runConfirmed(std::function<QCoro::Task<std::optional<QString>>()> action, QPointer<QWidget> dialog,
                           QPointer<QWidget> context, QString failed, std::function<void()> after) {
  const std::optional<QString> failure = co_await action();
  if (dialog) {
    Navigator::closeRouteOf(dialog);
    if (after) after();
  }
  if (failure && context) tellFailedChange(context, failed, *failure);
}
}  // namespace

void showConfirmDialog(QWidget* context, const QString& title, const QString& text, const QString& confirm,
                       std::function<QCoro::Task<std::optional<QString>>()> action, const QString& failed,
                       std::function<void()> after) {
  ui::ConfirmDialog d;
  d.title = title;
  d.message = text;
  d.confirmText = confirm;
  d.radius = 10;
  d.name = QStringLiteral("confirm");
  d.cancelName = QStringLiteral("confirmCancel");
  // The callback below finds the button by this name, so the two must change together.
  d.confirmName = QStringLiteral("confirmOk");
  d.spacingAbove = 0;
  d.buttonsShrink = true;
  QPointer<QWidget> owner(context);
  ui::showConfirmDialog(context, d,
                        [action = std::move(action), owner, failed, after = std::move(after)](QPointer<QWidget> dialog) {
                          // One request per confirmation: the button waits for it.
                          auto* button = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("confirmOk")) : nullptr;
                          // The disabled state doubles as the mark of a running request: a second
                          // call ends here.
                          if (!button || !button->isEnabled()) return;
                          button->setEnabled(false);
                          async::fireAndForget(runConfirmed(action, dialog, owner, failed, after), QStringLiteral("confirm"));
                        });
}

}  // namespace payments_ui
