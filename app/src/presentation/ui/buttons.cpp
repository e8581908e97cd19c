/*
 * Turns style structs into ready buttons by writing Qt style sheets from their colours and sizes,
 * and provides a bare clickable area that also reports long presses. The factories return widgets
 * without a parent, so the caller places them in a layout or gives them one. In the styles, an
 * invalid colour or a zero means that the state has no rule of its own. TapArea relies on
 * QAbstractButton for clicks and adds a timer that decides between a click and a long press.
 */
#include "presentation/ui/buttons.h"

#include "presentation/framework/navigator.h"
#include "presentation/widgets/icons.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

namespace ui {

QString buttonSheet(const ButtonStyle& s) {
  // The first arg call fills %1 to %3 together, and each later one fills the lowest number left,
  // so radius, padV and padH must stay in this order.
  QString base = QStringLiteral("background: %1; color: %2; border: %3; border-radius: %4px; padding: %5px %6px;")
                     .arg(theme::css(s.fill), theme::css(s.textColor),
                          s.borderWidth > 0 ? QStringLiteral("%1px solid %2").arg(s.borderWidth).arg(theme::css(s.border))
                                            : QStringLiteral("none"))
                     .arg(s.radius)
                     .arg(s.padV)
                     .arg(s.padH);
  if (s.fontInSheet)
    base += QStringLiteral(" font-size: %1px; font-weight: %2;")
                .arg(s.px)
                .arg(s.weight == QFont::Bold ? QStringLiteral("bold") : QString::number(int(s.weight)));
  QString sheet = QStringLiteral("QPushButton { %1 }").arg(base);
  // An explicit hover colour wins over hoverLighter, which is a percentage for QColor::lighter:
  // 110 makes the fill 10% brighter. The pressed rule below chooses in the same way.
  if (s.hoverFill.isValid() || s.hoverLighter > 0 || s.hoverBorderWidth > 0) {
    QString hover;
    if (s.hoverFill.isValid())
      hover += QStringLiteral("background: %1;").arg(theme::css(s.hoverFill));
    else if (s.hoverLighter > 0)
      hover += QStringLiteral("background: %1;").arg(theme::css(s.fill.lighter(s.hoverLighter)));
    if (s.hoverBorderWidth > 0) hover += QStringLiteral(" border-width: %1px;").arg(s.hoverBorderWidth);
    sheet += QStringLiteral("QPushButton:hover { %1 }").arg(hover.trimmed());
  }
  // Comes after the hover rule because of two equally specific rules the later one wins; a held
  // button is also hovered and would otherwise keep the hover colour. The disabled rule is last
  // for the same reason.
  if (s.pressedFill.isValid())
    sheet += QStringLiteral("QPushButton:pressed { background: %1; }").arg(theme::css(s.pressedFill));
  else if (s.pressedDarker > 0)
    sheet += QStringLiteral("QPushButton:pressed { background: %1; }").arg(theme::css(s.fill.darker(s.pressedDarker)));
  if (s.disabledFill.isValid())
    sheet += QStringLiteral("QPushButton:disabled { background: %1; }").arg(theme::css(s.disabledFill));
  return sheet;
}

void styleButton(QPushButton* b, const ButtonStyle& s) {
  b->setCursor(Qt::PointingHandCursor);
  if (s.minHeight > 0) b->setMinimumHeight(s.minHeight);
  // The font is set in one place only: here, or in the sheet when fontInSheet is true.
  if (!s.fontInSheet) {
    QFont f = b->font();
    f.setPixelSize(s.px);
    f.setWeight(s.weight);
    b->setFont(f);
  }
  b->setStyleSheet(buttonSheet(s));
}

QPushButton* button(const QString& text, const ButtonStyle& style) {
  auto* b = new QPushButton(text);
  styleButton(b, style);
  return b;
}

QToolButton* iconButton(const QString& symbol, const IconButtonStyle& s, const QString& toolTip) {
  auto* b = new QToolButton;
  b->setIcon(QIcon(symbolIcon(symbol, s.iconSize, s.iconColor)));
  b->setIconSize(QSize(s.iconSize, s.iconSize));
  b->setFixedSize(s.size, s.size);
  b->setProperty("focusRadius", s.radius);  // the focus ring follows a round button's edge
  b->setCursor(Qt::PointingHandCursor);
  if (!toolTip.isEmpty()) b->setToolTip(toolTip);
  QString sheet = QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                      .arg(theme::css(s.fill))
                      .arg(s.radius);
  const QColor hover = s.hoverFill.isValid() ? s.hoverFill : (s.hoverLighter > 0 ? s.fill.lighter(s.hoverLighter) : QColor());
  if (hover.isValid()) sheet += QStringLiteral("QToolButton:hover { background: %1; }").arg(theme::css(hover));
  const QColor pressed =
      s.pressedFill.isValid() ? s.pressedFill : (s.pressedDarker > 0 ? s.fill.darker(s.pressedDarker) : QColor());
  if (pressed.isValid()) sheet += QStringLiteral("QToolButton:pressed { background: %1; }").arg(theme::css(pressed));
  b->setStyleSheet(sheet);
  return b;
}

QToolButton* backButton(const IconButtonStyle& style, const QString& objectName, std::function<void()> onBack) {
  QToolButton* b = iconButton(QStringLiteral("arrow-left"), style, QStringLiteral("Regresar"));
  b->setObjectName(objectName);
  // The navigator is looked up at the click, since the button has no parent yet when it is built.
  // A given onBack replaces the pop altogether. The button is also the connection's context, so
  // the captured pointer is valid whenever this runs.
  QObject::connect(b, &QToolButton::clicked, b, [b, onBack = std::move(onBack)] {
    if (onBack) {
      onBack();
      return;
    }
    if (Navigator* nav = Navigator::of(b)) nav->maybePop();
  });
  return b;
}

TapArea::TapArea(QWidget* parent) : QAbstractButton(parent), longPress_(new QTimer(this)) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Reached with Tab; a click leaves the focus where it was, as the plain areas it replaces did.
  setFocusPolicy(Qt::TabFocus);
  setProperty("focusRadius", hoverRadius_);
  longPress_->setSingleShot(true);
  longPress_->setInterval(500);
  // Runs when the left button has been held for 500 ms. The flag is set before the signal so that
  // the release to come is swallowed; a release after 300 ms stops the timer first and counts as a
  // click.
  connect(longPress_, &QTimer::timeout, this, [this] {
    longFired_ = true;
    setDown(false);
    emit longPressed();
  });
}

// An empty function makes no connection. As the tap is the button's clicked signal, the space bar
// triggers it too when the area has the focus.
TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : TapArea(parent) {
  if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void TapArea::setHoverColor(const QColor& color, int radius) {
  hover_ = color;
  hoverRadius_ = radius;
  setProperty("focusRadius", radius);
  update();
}

bool TapArea::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void TapArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A background or border given by a style sheet, as a plain widget would draw it.
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
  p.setRenderHint(QPainter::Antialiasing);
  // The hover colour is painted over the style sheet's background, and one with alpha 0 is
  // skipped. WA_Hover, set in the constructor, brings the repaint when the pointer enters or
  // leaves.
  if (hover_.alpha() != 0 && underMouse()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), hoverRadius_, hoverRadius_);
    p.fillPath(path, hover_);
  }
}

void TapArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  // Each press starts afresh, so a long press whose release never arrived cannot swallow the next
  // click.
  longFired_ = false;
  longPress_->start();
  QAbstractButton::mousePressEvent(e);
}

void TapArea::mouseReleaseEvent(QMouseEvent* e) {
  longPress_->stop();
  if (longFired_) {
    // The long press was the answer; the release is not a click as well.
    longFired_ = false;
    e->accept();
    return;
  }
  QAbstractButton::mouseReleaseEvent(e);
}

}  // namespace ui
