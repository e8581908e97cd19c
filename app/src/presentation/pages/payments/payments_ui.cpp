#include "presentation/pages/payments/payments_ui.h"

#include "core/assets.h"
#include "core/config/constants.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/icons.h"
#include "presentation/ui/top_bar.h"
#include "core/async/task_utils.h"
#include "core/debug_print.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>
#include <QEvent>
#include <QLayoutItem>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QToolButton>

namespace payments_ui {

QToolButton* orangeSquareButton(const QString& symbol, const QString& toolTip, int iconSize) {
  auto* b = new QToolButton;
  b->setIcon(QIcon(symbolIcon(symbol, iconSize, Qt::white)));
  b->setIconSize(QSize(iconSize, iconSize));
  b->setFixedSize(iconSize + 16, iconSize + 16);
  b->setCursor(Qt::PointingHandCursor);
  if (!toolTip.isEmpty()) b->setToolTip(toolTip);
  b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 8px; }"
                                  "QToolButton:hover { background: %2; }"
                                  "QToolButton:pressed { background: %3; }")
                       .arg(kOrange.name(), kOrange.lighter(110).name(), kOrange.darker(110).name()));
  return b;
}

QToolButton* backButton() {
  QToolButton* b = orangeSquareButton(QStringLiteral("arrow-left"), QStringLiteral("Regresar"));
  b->setObjectName(QStringLiteral("backButton"));
  QObject::connect(b, &QToolButton::clicked, b, [b] {
    if (Navigator* nav = Navigator::of(b)) nav->maybePop();
  });
  return b;
}

QLabel* assetImageOfWidth(const QString& asset, int width) {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  const QPixmap pm(assetPath(asset));
  if (!pm.isNull()) {
    const qreal dpr = std::max<qreal>(qApp ? qApp->devicePixelRatio() : 1.0, 2.0);
    QPixmap scaled = pm.scaledToWidth(int(width * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    label->setPixmap(scaled);
    label->setFixedSize(width, int(scaled.height() / dpr));
  }
  return label;
}

SwipeRow::Background deleteBand(qreal radius, int iconSize) {
  SwipeRow::Background band;
  band.color = QColor(0xE5, 0x39, 0x35);
  band.icon = symbolIcon(QStringLiteral("x-circle"), iconSize, Qt::white);
  band.label = QStringLiteral("ELIMINAR");
  band.labelPixelSize = 10;
  band.radius = radius;
  band.iconAboveLabel = true;
  return band;
}

QFrame* divider(const QColor& color, int thickness) {
  auto* line = new QFrame;
  line->setFixedHeight(thickness);
  line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(color.name(QColor::HexArgb)));
  return line;
}

QPushButton* brandBar(const QString& text, int height, int pixelSize) {
  auto* b = new QPushButton(text);
  b->setFixedHeight(height);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-weight: bold;"
                                  " font-size: %3px; } QPushButton:disabled { background: %2; }"
                                  "QPushButton:hover { background: %4; }")
                       .arg(colorAmarilloZorp.name(), colorDeshabilitado.name())
                       .arg(pixelSize)
                       .arg(colorAmarilloZorp.lighter(108).name()));
  return b;
}

QVBoxLayout* pageColumn(QWidget* page, TopBar** bar) {
  paintWhite(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* top = new TopBar;
  top->setLeading(backButton());
  column->addWidget(top);
  if (bar) *bar = top;
  return column;
}

QScrollArea* verticalScroll(QWidget* content, const QColor& background) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(background.name()));
  if (content) {
    if (content->objectName().isEmpty()) content->setObjectName(QStringLiteral("scrollContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(content->objectName(), background.name()));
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
  column_->setStyleSheet(QStringLiteral("LazyColumn { background: white; }"));
  column_->setPadding(padding);
  column_->setSpacing(spacing);
  addWidget(column_);
  setCurrentWidget(column_);
}

void LazyList::showEmpty(const QString& message) {
  showRows(0, {});
  QWidget* empty = muestraWidgetSinDatos(message);
  empty->setMinimumHeight(360);
  emptyRows_->insertWidget(0, empty, 1);
  setCurrentWidget(empty_);
}

void LazyList::showRows(int count, LazyColumn::RowBuilder makeRow) {
  clearLayout(emptyRows_, 1);  // the closing stretch stays
  setCurrentWidget(column_);
  column_->setRowBuilder(std::move(makeRow));
  column_->setCount(count);
}

void clearLayout(QVBoxLayout* layout, int keep) {
  while (layout->count() > keep) {
    QLayoutItem* item = layout->takeAt(0);
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
}

namespace {
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    onClick_();
    return true;
  }

 private:
  std::function<void()> onClick_;
};
}  // namespace

void onClick(QWidget* widget, std::function<void()> fn) { widget->installEventFilter(new ClickFilter(widget, std::move(fn))); }

void closeWaitDialog(Navigator* nav) {
  if (!nav) return;
  const QList<Route*> routes = nav->routes();
  for (auto it = routes.rbegin(); it != routes.rend(); ++it)
    if ((*it)->name() == QLatin1String("loading_dialog")) {
      nav->removeRoute(*it);
      return;
    }
}

QString dateTimeText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDateTime parseDateTime(const QString& text) {
  const QString t = text.trimmed();
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
  if (!dt.isValid()) {
    // A blank between the date and the time, as some backends write it.
    QString withT = t;
    if (withT.size() > 10 && withT[10] == QLatin1Char(' ')) withT[10] = QLatin1Char('T');
    dt = QDateTime::fromString(withT, Qt::ISODateWithMs);
  }
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  return dt;
}

namespace {
QPushButton* shrinkingButton(const QString& text, const QColor& background, const QColor& foreground) {
  QPushButton* b = dialogActionButton(text, background, foreground, 10);
  b->setMinimumWidth(0);
  b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return b;
}

QCoro::Task<> runConfirmed(std::function<QCoro::Task<>()> action, QPointer<QWidget> dialog,
                           std::function<void()> after) {
  try {
    co_await action();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    co_return;  // the dialog stays; "Cancelar" closes it
  }
  if (!dialog) co_return;
  if (after) after();
  closeDialogOf(dialog);
}
}  // namespace

QWidget* showConfirmDialog(QWidget* context, const QString& title, const QString& text, const QString& confirm,
                           std::function<QCoro::Task<>()> action, std::function<void()> after) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return nullptr;
  QWidget* frame = dialogPanel(title, text);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  QPushButton* cancel = shrinkingButton(QStringLiteral("Cancelar"), QColor(0xE0, 0xE0, 0xE0), Qt::black);
  cancel->setObjectName(QStringLiteral("confirmCancel"));
  QPushButton* ok = shrinkingButton(confirm, QColor(0xE5, 0x39, 0x35), Qt::white);
  ok->setObjectName(QStringLiteral("confirmOk"));
  row->addWidget(cancel, 1);
  row->addWidget(ok, 1);
  static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, frame, [frame] { closeDialogOf(frame); });
  QPointer<QWidget> guard(frame);
  QObject::connect(ok, &QPushButton::clicked, frame, [guard, action, after] {
    async::fireAndForget(runConfirmed(action, guard, after), QStringLiteral("confirm"));
  });
  nav->showDialog(frame, true, QStringLiteral("confirm"));
  return frame;
}

}  // namespace payments_ui
