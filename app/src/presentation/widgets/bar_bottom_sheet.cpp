/*
 * Lays out a draggable panel with its content and closes or restores it when the mouse is
 * released. drag_ is the shared state: mouse moves and the spring-back animation write it,
 * panelRect() turns it into a position, and place() applies that to the child widgets. Closing
 * goes through the route that holds the sheet.
 */
#include "presentation/widgets/bar_bottom_sheet.h"

#include "presentation/ui/theme.h"
#include "presentation/widgets/edit_sheet.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

BarBottomSheet::BarBottomSheet(QWidget* content, QColor backdrop, QWidget* parent)
    : QWidget(parent), content_(content) {
  setObjectName(QStringLiteral("barBottomSheet"));
  setAttribute(Qt::WA_TranslucentBackground);
  setProperty("barrierColor", backdrop.isValid() ? backdrop : defaultBackdrop());
  panel_ = new SheetPanel(this, 14);
  content->setParent(panel_);
  content->setAttribute(Qt::WA_TranslucentBackground, false);
  springBack_.setDuration(180);
  springBack_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&springBack_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    drag_ = v.toInt();
    place();
    // The drag bar is painted by the sheet itself, so moving the panel in place() would leave the
    // bar behind without a repaint.
    update();
  });
}

QColor BarBottomSheet::defaultBackdrop() {
  return theme::withAlpha(theme::brand, 225);
}

// Content 300 high asks for 320 with the bar's space; in a window 300 high that is cut to 276, and
// the result never drops below 160.
QSize BarBottomSheet::sizeHint() const {
  int h = content_ ? content_->sizeHint().height() : 200;
  if (content_ && content_->hasHeightForWidth())
    h = std::max(h, content_->heightForWidth(std::min(kMaxWidth, std::max(width(), 320))));
  int limit = h + kBarSpace;
  if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
    limit = std::min(limit, int(window->height() * 0.92));
  return {kMaxWidth, std::max(limit, 160)};
}

// A sheet 1000 wide gives a panel 720 wide at x = 140. Dragging moves the top but keeps the
// height, so the panel's lower part slides out of the sheet.
QRect BarBottomSheet::panelRect() const {
  const int w = std::min(kMaxWidth, width());
  return {(width() - w) / 2, kBarSpace + drag_, w, std::max(0, height() - kBarSpace)};
}

void BarBottomSheet::place() {
  panel_->setGeometry(panelRect());
  if (content_) content_->setGeometry(0, 14, panel_->width(), std::max(0, panel_->height() - 14));
}

void BarBottomSheet::resizeEvent(QResizeEvent*) { place(); }

void BarBottomSheet::paintEvent(QPaintEvent*) {
  // The drag bar floats above the panel.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = panelRect();
  p.setPen(Qt::NoPen);
  p.setBrush(theme::surface);
  p.drawRoundedRect(QRectF(panel.center().x() - 20, panel.top() - 12, 40, 6), 3, 3);
}

void BarBottomSheet::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  onBackdrop_ = !panelRect().contains(pos);
  pressed_ = true;
  pressY_ = pos.y();
  // Otherwise a running spring-back would keep overwriting drag_ while the user drags.
  springBack_.stop();
}

void BarBottomSheet::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_ || onBackdrop_) return;
  drag_ = std::max(0, int(e->position().y()) - pressY_);
  place();
  update();
}

void BarBottomSheet::mouseReleaseEvent(QMouseEvent* e) {
  if (!pressed_) return;
  pressed_ = false;
  if (onBackdrop_) {
    // A backdrop tap counts only if both the press and the release fall outside the panel.
    if (!panelRect().contains(e->position().toPoint())) close();
    return;
  }
  // A sheet 600 high closes when dragged more than 150 pixels; one 200 high needs more than 80,
  // not 50.
  if (drag_ > std::max(80, height() / 4)) {
    close();
    return;
  }
  springBack_.setStartValue(drag_);
  springBack_.setEndValue(0);
  springBack_.start();
}

void BarBottomSheet::close() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
}

// Takes over `content` in either case: the sheet adopts it, or it is deleted here when there is no
// navigator, and the caller then gets an already completed result.
RouteResult BarBottomSheet::show(QWidget* context, QWidget* content, QColor backdrop) {
  Navigator* nav = Navigator::of(context);
  if (!nav) {
    delete content;
    return RouteResult::completed();
  }
  return nav->showBottomSheet(new BarBottomSheet(content, backdrop), true, 0, QStringLiteral("barBottomSheet"));
}
