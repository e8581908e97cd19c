#include "presentation/pages/orders/order_parts.h"

#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace order_parts {

QPushButton* iconButton(const QString& symbol, const QString& text, const QColor& background, const QColor& foreground,
                        int radius, int pixelSize) {
  ui::ButtonStyle style = ui::buttons::dialog(background, foreground, radius);
  style.px = pixelSize;
  style.weight = QFont::Bold;
  style.padH = 16;
  style.disabledFill = theme::disabled;
  QPushButton* b = ui::button(text, style);
  if (!symbol.isEmpty()) {
    b->setIcon(QIcon(symbolIcon(symbol, pixelSize + 4, foreground)));
    b->setIconSize(QSize(pixelSize + 4, pixelSize + 4));
  }
  return b;
}

ScrollingPanel::ScrollingPanel(int radius, int width, QWidget* parent)
    : ui::RoundedPanel(radius, theme::surface, parent), radius_(radius), width_(width) {
  auto* outer = new QVBoxLayout(this);
  // The white column stays clear of the rounded corners.
  outer->setContentsMargins(radius / 3, radius / 2, radius / 3, radius / 2);
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("panelBody"));
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(18, theme::space::ms, 18, theme::space::ms);
  column_->setSpacing(0);
  scroll_ = ui::scrollArea(body_);
  scroll_->setParent(this);
  outer->addWidget(scroll_);
  body_->installEventFilter(this);
}

bool ScrollingPanel::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area keeps the body's new height to itself (a message line shown): the panel
  // asks again, so its holder can make it taller before it has to scroll.
  if (watched == body_ && event->type() == QEvent::LayoutRequest) updateGeometry();
  return ui::RoundedPanel::eventFilter(watched, event);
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

}  // namespace order_parts
