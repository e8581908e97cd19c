/*
 * Supplies the scaffolding of pages: white backgrounds, columns without margins, scroll areas,
 * width-limited content and scaled images. Most functions return a widget without a parent, which
 * the caller puts into a layout. In a centred scroll column the work is shared: the holder
 * recomputes its side margins on each resize, stretches centre the content vertically, and the
 * caller fills the inner layout.
 */
#include "presentation/ui/layout.h"

#include "core/assets.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

void paintWhite(QWidget* page) {
  // Without this a child widget doesn't paint its palette's Window colour, and the parent would
  // show through.
  page->setAutoFillBackground(true);
  QPalette p = page->palette();
  p.setColor(QPalette::Window, theme::surface);
  page->setPalette(p);
}

// The column becomes the page's own layout, so the page must not have one yet.
QVBoxLayout* pageColumn(QWidget* page) {
  paintWhite(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

QScrollArea* scrollArea(QWidget* content, const QColor& background) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (content) scroll->setWidget(content);
  if (background.alpha() == 0) {
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the content's background filling on.
    if (content) content->setAutoFillBackground(false);
  } else {
    // The selectors reach the viewport and its direct children only, so controls deeper in the
    // content keep their own backgrounds.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #qt_scrollarea_viewport, #qt_scrollarea_viewport > QWidget"
                                         " { background: %1; }")
                              .arg(theme::css(background)));
  }
  return scroll;
}

CentredColumnHolder::CentredColumnHolder(int maxWidth, int vertical, QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth), vertical_(vertical), column_(new QVBoxLayout(this)) {
  column_->setSpacing(0);
  column_->setContentsMargins(24, vertical_, 24, vertical_);
}

void CentredColumnHolder::resizeEvent(QResizeEvent* e) {
  // Splits the spare width evenly, but never below 24 a side. With a maximum of 600, a width of
  // 1000 gives margins of 200 and a column of 600; a width of 620 gives 24, not 10, and a column
  // of 572.
  const int side = std::max(24, (width() - maxWidth_) / 2);
  // Setting margins invalidates the layout, so it is done only when the side really changes.
  if (column_->contentsMargins().left() != side) column_->setContentsMargins(side, vertical_, side, vertical_);
  QWidget::resizeEvent(e);
}

QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content) {
  auto* holder = new CentredColumnHolder(maxWidth);
  // The style sheet below finds the holder by this name; change both together.
  holder->setObjectName(QStringLiteral("columnHolder"));
  auto* outer = holder->column();
  // The two stretches centre short content; once it is taller than the viewport they shrink to
  // nothing and the area scrolls.
  outer->addStretch();
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  outer->addLayout(layout);
  outer->addStretch();
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(holder);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, #columnHolder { background: %1; }").arg(theme::css(theme::surface)));
  *content = layout;
  return scroll;
}

// The row takes the full width while the holder stops at maxWidth, and the box layout centres it
// in what is left. The margins lie inside that limit: 600 with 20 a side leaves 560 for the
// content.
QWidget* centredRow(QWidget* content, int maxWidth, const QMargins& margins) {
  auto* row = new QWidget;
  auto* centred = new QHBoxLayout(row);
  centred->setContentsMargins(0, 0, 0, 0);
  centred->setSpacing(0);
  auto* holder = new QWidget;
  holder->setMaximumWidth(maxWidth);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(margins);
  column->setSpacing(0);
  column->addWidget(content);
  centred->addWidget(holder);
  return row;
}

QFrame* divider(const QColor& color, int thickness) {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::NoFrame);
  line->setFixedHeight(thickness);
  line->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(color)));
  return line;
}

// Takes from the front, so the last `keep` items survive: of five with keep 2, the first three go.
void clearLayout(QLayout* layout, int keep) {
  while (layout->count() > keep) {
    QLayoutItem* item = layout->takeAt(0);
    if (QWidget* w = item->widget()) {
      // deleteLater() waits for the event loop, so the widget is hidden at once to keep it from
      // showing outside the layout until then.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

namespace {
// Drawn from a larger source: sharp when the window moves to a HiDPI screen.
qreal imageRatio() { return std::max<qreal>(qApp ? qApp->devicePixelRatio() : 1.0, 2.0); }
}  // namespace

// At a ratio of 2, a height of 40 scales the source to 80 pixels, shown as 40. An image that fails
// to load leaves an empty label of the same height, so the layout doesn't shift.
QLabel* assetImage(const QString& asset, int height) {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  const QPixmap pm(assetPath(asset));
  if (!pm.isNull()) {
    const qreal dpr = imageRatio();
    QPixmap scaled = pm.scaledToHeight(int(height * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    label->setPixmap(scaled);
  }
  label->setFixedHeight(height);
  return label;
}

QLabel* assetImageOfWidth(const QString& asset, int width) {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  const QPixmap pm(assetPath(asset));
  if (!pm.isNull()) {
    const qreal dpr = imageRatio();
    QPixmap scaled = pm.scaledToWidth(int(width * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    label->setPixmap(scaled);
    // The height follows the image's proportions: a 400 by 200 source at width 100 and ratio 2
    // becomes 200 by 100 pixels, in a label of 100 by 50. If loading fails, no size is fixed.
    label->setFixedSize(width, int(scaled.height() / dpr));
  }
  return label;
}

}  // namespace ui
