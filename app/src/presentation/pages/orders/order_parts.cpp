#include "presentation/pages/orders/order_parts.h"

#include "core/config/constants.h"
#include "presentation/ui/dialogs.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace order_parts {

QLabel* band(const QString& text, int height) {
  QLabel* label = textLabel(text, 13, QFont::Bold, QColor(0x21, 0x21, 0x21));
  label->setWordWrap(false);
  label->setFixedHeight(height);
  label->setStyleSheet(label->styleSheet() + QStringLiteral(" background: %1;").arg(colorDeshabilitadoBajo.name()));
  return label;
}

QFrame* divider(const QColor& color, int thickness) {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::NoFrame);
  line->setFixedHeight(thickness);
  line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
  return line;
}

QPushButton* iconButton(const QString& symbol, const QString& text, const QColor& background, const QColor& foreground,
                        int radius, int pixelSize) {
  QPushButton* b = dialogActionButton(text, background, foreground, radius);
  if (!symbol.isEmpty()) {
    b->setIcon(QIcon(symbolIcon(symbol, pixelSize + 4, foreground)));
    b->setIconSize(QSize(pixelSize + 4, pixelSize + 4));
  }
  QFont f = b->font();
  f.setPixelSize(pixelSize);
  f.setBold(true);
  b->setFont(f);
  b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { padding: 8px 16px; } QPushButton:disabled { background: #BDBDBD; }"));
  return b;
}

ScrollingPanel::ScrollingPanel(int radius, int width, QWidget* parent) : QWidget(parent), radius_(radius), width_(width) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* outer = new QVBoxLayout(this);
  // The white column stays clear of the rounded corners.
  outer->setContentsMargins(radius / 3, radius / 2, radius / 3, radius / 2);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("panelBody"));
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, #panelBody { background: white; }"));
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(18, 10, 18, 10);
  column_->setSpacing(0);
  scroll_->setWidget(body_);
  outer->addWidget(scroll_);
  body_->installEventFilter(this);
}

bool ScrollingPanel::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area keeps the body's new height to itself (a message line shown): the panel
  // asks again, so its holder can make it taller before it has to scroll.
  if (watched == body_ && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::eventFilter(watched, event);
}

QSize ScrollingPanel::sizeHint() const { return {width_, heightForWidth(width_)}; }

// In a narrow window the panel is narrower than it asks for and its texts wrap onto more
// lines: it asks for the height they need at the width it gets.
int ScrollingPanel::heightForWidth(int width) const {
  const int bodyWidth = width - 2 * (radius_ / 3);
  const int inner = body_->hasHeightForWidth() ? body_->heightForWidth(bodyWidth) : body_->sizeHint().height();
  return inner + 2 * (radius_ / 2);
}

QSize ScrollingPanel::minimumSizeHint() const { return {280, 120}; }

void ScrollingPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  p.fillPath(path, Qt::white);
}

}  // namespace order_parts
