/*
 * Builds the small widgets that order screens are put together from (a text band, a rule, a
 * coloured button) and a white rounded panel whose content scrolls. The functions return widgets
 * without a parent, so the caller places them and thereby gives them an owner. The panel derives
 * its margins and its size hint from the same corner radius, and the two must change together.
 */
#include "presentation/pages/order/order_parts.h"

#include "core/config/constants.h"
#include "presentation/widgets/icons.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace order_parts {

QLabel* band(const QString& text, int height) {
  auto* label = new QLabel(text);
  // Plain text, so that markup characters in the text are shown as they are typed.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedHeight(height);
  QFont f = label->font();
  f.setPixelSize(13);
  f.setBold(true);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("background: %1; color: #212121;").arg(colorDeshabilitadoBajo.name()));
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
  auto* b = new QPushButton(text);
  b->setCursor(Qt::PointingHandCursor);
  if (!symbol.isEmpty()) {
    // The icon is drawn 4 pixels larger than the text and in the text's colour: at pixelSize 14 it
    // is 18 by 18.
    b->setIcon(QIcon(symbolIcon(symbol, pixelSize + 4, foreground)));
    b->setIconSize(QSize(pixelSize + 4, pixelSize + 4));
  }
  QFont f = b->font();
  f.setPixelSize(pixelSize);
  f.setBold(true);
  b->setFont(f);
  // The chained arg calls fill the lowest numbers still open: colours into %1 and %2, the radius
  // into %3, the hover and pressed shades into %4 and %5.
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                  " padding: 9px 16px; }"
                                  "QPushButton:hover { background: %4; }"
                                  "QPushButton:pressed { background: %5; }"
                                  "QPushButton:disabled { background: #BDBDBD; }")
                       .arg(background.name(), foreground.name())
                       .arg(radius)
                       .arg(background.lighter(110).name(), background.darker(112).name()));
  return b;
}

ScrollingPanel::ScrollingPanel(int radius, int width, QWidget* parent) : QWidget(parent), radius_(radius), width_(width) {
  // Leaves the area outside the rounded shape unpainted, so the corners show what lies behind the
  // panel.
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
  // Set after the body has its layout, which QScrollArea needs in order to size and show the
  // content.
  scroll_->setWidget(body_);
  outer->addWidget(scroll_);
}

QSize ScrollingPanel::sizeHint() const {
  const int w = width_;
  // Takes off the same integer margins as the constructor: radius 20 and width 400 give 400 - 2 *
  // 6 = 388 for the body, and 2 * 10 is added to its height below.
  const int bodyWidth = w - 2 * (radius_ / 3);
  const int inner = body_->hasHeightForWidth() ? body_->heightForWidth(bodyWidth) : body_->sizeHint().height();
  return {w, inner + 2 * (radius_ / 2)};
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
