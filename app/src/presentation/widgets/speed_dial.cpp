/*
 * Places a round button in the corner of a host and unfolds a column of labelled entries above it.
 * open_ is the state that place() turns into geometry: open(), close(), addEntry(), setMargins()
 * and a resize of the host all call it. A click on an entry closes the dial first and then runs
 * the entry's action.
 */
#include "presentation/widgets/speed_dial.h"

#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kButton = 56;
constexpr int kMini = 40;
constexpr int kGap = 14;

// Three faint discs, drawn from the largest to the smallest and shifted 2 px down, add up to a
// soft shadow. The largest reaches 3 px sideways, 1 px up and 5 px down beyond the circle.
void paintShadowedCircle(QPainter& p, const QRectF& r, const QColor& fill) {
  p.setPen(Qt::NoPen);
  for (int i = 3; i >= 1; --i) {
    p.setBrush(theme::shade(14));
    p.drawEllipse(r.adjusted(-i, -i + 2, i, i + 2));
  }
  p.setBrush(fill);
  p.drawEllipse(r);
}

// The round main button.
class DialButton : public QAbstractButton {
 public:
  explicit DialButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The extra 8 px hold the shadow: with the circle at (4, 3) it spans 1 to 63 across and 2 to
    // 64 down.
    setFixedSize(kButton + 8, kButton + 8);
  }
  void setPixmap(const QPixmap& pm) {
    pixmap_ = pm;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(4, 3, kButton, kButton);
    paintShadowedCircle(p, r, isDown() ? theme::brand.darker(110) : theme::brand);
    const QSizeF s = pixmap_.deviceIndependentSize();
    p.drawPixmap(QPointF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2), pixmap_);
  }

 private:
  QPixmap pixmap_;
};

}  // namespace

SpeedDialEntry::SpeedDialEntry(const QString& label, const QPixmap& icon, QWidget* parent)
    : QAbstractButton(parent), label_(label), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setText(label);
  QFont f = font();
  f.setPixelSize(14);
  f.setWeight(QFont::Medium);
  setFont(f);
}

QSize SpeedDialEntry::sizeHint() const {
  const QFontMetrics fm(font());
  // The width must match what paintEvent() lays out from the right: 8 px, the circle, a 12 px gap
  // and the chip with 12 px on each side of the label. A 60 px label gives 144, so the circle
  // starts at 96 and the chip at 0.
  return {fm.horizontalAdvance(label_) + 24 + 12 + kMini + 8, kMini + 8};
}

void SpeedDialEntry::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(font());
  // The round icon at the right, lined up with the main button's centre.
  const QRectF circle(width() - kMini - 4 - (kButton - kMini) / 2.0 + 4, 4, kMini, kMini);
  paintShadowedCircle(p, circle, isDown() ? theme::palette::grey200 : theme::surface);
  const QSizeF s = icon_.deviceIndependentSize();
  p.drawPixmap(QPointF(circle.center().x() - s.width() / 2, circle.center().y() - s.height() / 2), icon_);
  // The label on a white chip before it.
  const int textWidth = fm.horizontalAdvance(label_);
  const QRectF chip(circle.left() - 12 - textWidth - 24, circle.center().y() - 14, textWidth + 24, 28);
  p.setPen(Qt::NoPen);
  p.setBrush(theme::shade(20));
  p.drawRoundedRect(chip.adjusted(-1, 0, 1, 2), 6, 6);
  p.setBrush(theme::surface);
  p.drawRoundedRect(chip, 6, 6);
  p.setPen(theme::text);
  p.drawText(chip, Qt::AlignCenter, label_);
}

SpeedDial::SpeedDial(const QString& symbol, QWidget* host) : QWidget(host), host_(host) {
  setObjectName(QStringLiteral("speedDial"));
  closedIcon_ = symbolIcon(symbol, 26, theme::surface);
  openIcon_ = symbolIcon(QStringLiteral("x-lg"), 24, theme::surface);
  auto* button = new DialButton(this);
  button->setObjectName(QStringLiteral("speedDialButton"));
  button->setPixmap(closedIcon_);
  button_ = button;
  connect(button_, &QAbstractButton::clicked, this, [this] { toggle(); });
  // The host's resizes arrive through this filter; no layout moves the dial along with the corner.
  host_->installEventFilter(this);
  place();
  raise();
}

void SpeedDial::addEntry(const QString& label, const QString& symbol, std::function<void()> action) {
  auto* entry = new SpeedDialEntry(label, symbolIcon(symbol, 20, theme::textStrong), this);
  entry->setObjectName(QStringLiteral("speedDialEntry"));
  entry->hide();
  const size_t index = entries_.size();
  // Captures the index, not a pointer to the entry, because a later push_back may move the
  // vector's elements.
  connect(entry, &QAbstractButton::clicked, this, [this, index] {
    // Folded before the action runs, so the dial no longer covers the host while the action does
    // its work.
    close();
    if (index < entries_.size() && entries_[index].action) entries_[index].action();
  });
  entries_.push_back({entry, std::move(action)});
  place();
}

QList<SpeedDialEntry*> SpeedDial::entries() const {
  QList<SpeedDialEntry*> list;
  for (const Entry& e : entries_) list << e.widget;
  return list;
}

void SpeedDial::setMargins(int right, int bottom) {
  right_ = right;
  bottom_ = bottom;
  place();
}

QRect SpeedDial::buttonRect() const {
  return QRect(host_->width() - right_ - kButton - 8, host_->height() - bottom_ - kButton - 8, kButton + 8,
               kButton + 8);
}

void SpeedDial::open() {
  if (open_) return;
  open_ = true;
  static_cast<DialButton*>(button_)->setPixmap(openIcon_);
  place();
  raise();
  emit opened();
}

void SpeedDial::close() {
  if (!open_) return;
  open_ = false;
  static_cast<DialButton*>(button_)->setPixmap(closedIcon_);
  place();
  emit closed();
}

void SpeedDial::place() {
  const QRect b = buttonRect();
  if (!open_) {
    for (const Entry& e : entries_) e.widget->hide();
    // Shrunk to the button alone, the dial leaves the rest of the host open to the mouse.
    setGeometry(b);
    button_->move(0, 0);
    return;
  }
  // Open: the veil covers the host; the entries stand in a column above the button, the
  // first nearest to it, their icons lined up over its centre.
  setGeometry(host_->rect());
  // The dial now starts at the host's origin, so host coordinates serve as its own.
  button_->move(b.topLeft());
  int bottom = b.top() - 4;
  for (const Entry& e : entries_) {
    const QSize s = e.widget->sizeHint();
    e.widget->setGeometry(b.right() - s.width() + 1, bottom - s.height(), s.width(), s.height());
    e.widget->show();
    // Entries are 48 px tall around a 40 px circle, so a step of 48 + 14 - 8 = 54 leaves 14 px
    // between circles.
    bottom -= s.height() + kGap - 8;
  }
  update();
}

bool SpeedDial::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void SpeedDial::paintEvent(QPaintEvent*) {
  if (!open_) return;
  QPainter p(this);
  // Painted before the child widgets, so the veil lies below the entries and the button.
  p.fillRect(rect(), theme::light(150));
}

void SpeedDial::mousePressEvent(QMouseEvent* e) {
  if (open_) {
    close();
    e->accept();
  }
}
