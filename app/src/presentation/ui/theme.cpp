#include "presentation/ui/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace theme {

QString css(const QColor& color) { return color.alpha() == 255 ? color.name() : color.name(QColor::HexArgb); }

namespace {

const char kKeyFocus[] = "keyFocus";

// Fields show the focus with their caret and their own look; everything else gets the ring.
bool showsOwnFocus(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The mark of the keyboard's focus: a ring along the inside of the focused widget's edge, a
// child of it drawn over whatever it holds, so that it is clipped, scrolled and hidden with
// it and shows whatever the widget paints (a drop-down, a slider, a card, a toggle).
class FocusRing : public QWidget {
 public:
  explicit FocusRing(QWidget* target) : QWidget(target), target_(target) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    setGeometry(target->rect());
    raise();
    show();
  }
  ~FocusRing() override {
    if (target_) target_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_) {
      if (event->type() == QEvent::Resize) setGeometry(target_->rect());
      // A child added later would cover the ring.
      if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child() != this) raise();
    }
    return QObject::eventFilter(watched, event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(focus, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A widget may name its corner radius (a round button); else the small one.
    const QVariant own = target_ ? target_->property("focusRadius") : QVariant();
    const qreal radius = std::min<qreal>(own.isValid() ? own.toReal() : radius::small, std::min(r.width(), r.height()) / 2);
    p.drawRoundedRect(r, radius, radius);
  }

 private:
  QPointer<QWidget> target_;
};

// Marks a widget with "keyFocus" while the keyboard gave it the focus, and puts the ring on it.
class KeyFocusFollower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A drop-down's open list takes the focus for a while and gives it back: the mark stays.
      if (reason == Qt::PopupFocusReason) return QObject::eventFilter(watched, event);
      const bool key = type == QEvent::FocusIn && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                                   reason == Qt::ShortcutFocusReason);
      if (widget->property(kKeyFocus).toBool() != key) widget->setProperty(kKeyFocus, key);
      if (key && !showsOwnFocus(widget)) {
        delete ring_;
        ring_ = new FocusRing(widget);
      } else if (ring_ && ring_->parentWidget() == widget) {
        delete ring_;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<FocusRing> ring_;
};

}  // namespace

QString dropdownListStyleSheet() {
  // The open list of a drop-down: white, a grey edge, the current row and the row under the
  // pointer tinted with the brand yellow, their text staying dark.
  return QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3; outline: 0;"
                        " padding: 4px 0; selection-background-color: %4; selection-color: %2; }"
                        "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 12px; background: transparent;"
                        " color: %2; }"
                        "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected"
                        " { background: %4; color: %2; }")
      .arg(css(surface), css(text), css(line), css(withAlpha(brand, 60)));
}

QString controlsStyleSheet() {
  // Drop-downs that bring no look of their own: a white field with a grey edge and the
  // chevron, the edge in the brand yellow while open or focused; the list shown as a list
  // (not as a menu), so that its rows take the rules above.
  const QString dropdowns =
      QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %6px;"
                     " padding: 4px 8px; combobox-popup: 0; }"
                     "QComboBox:hover { border-color: %4; }"
                     "QComboBox:focus, QComboBox:on { border-color: %5; }"
                     "QComboBox:disabled { color: %7; background: %8; }"
                     "QComboBox::drop-down { border: none; width: 18px; }"
                     "QComboBox::down-arrow { image: url(:/symbol-images/chevron-down-10.png); width: 10px; height: 10px; }")
          .arg(css(surface), css(text), css(disabled), css(palette::grey500), css(brand))
          .arg(radius::small)
          .arg(css(textHint), css(palette::grey100));
  // Sliders: a thin grey track, the part up to the handle and the round handle in the brand
  // yellow; greys when disabled.
  const QString sliders =
      QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border: none; border-radius: 2px; }"
                     "QSlider::groove:vertical { width: 4px; background: %1; border: none; border-radius: 2px; }"
                     "QSlider::sub-page:horizontal, QSlider::add-page:vertical { background: %2; border-radius: 2px; }"
                     "QSlider::add-page:horizontal, QSlider::sub-page:vertical { background: %1; border-radius: 2px; }"
                     "QSlider::handle:horizontal { width: 16px; margin: -6px 0; }"
                     "QSlider::handle:vertical { height: 16px; margin: 0 -6px; }"
                     "QSlider::handle { background: %2; border: 2px solid %3; border-radius: 8px; }"
                     "QSlider::handle:hover, QSlider::handle:pressed { background: %4; }"
                     "QSlider::handle:focus { border-color: %5; }"
                     "QSlider::sub-page:horizontal:disabled, QSlider::add-page:vertical:disabled,"
                     " QSlider::handle:disabled { background: %6; }")
          .arg(css(palette::grey300), css(brand), css(surface), css(brand.darker(112)), css(palette::grey600),
               css(disabled));
  // Tooltips on white with the body text.
  const QString tips = QStringLiteral("QToolTip { background: %1; color: %2; border: 1px solid %3; padding: 4px 6px; }")
                           .arg(css(surface), css(text), css(line));
  return dropdowns + dropdownListStyleSheet() + sliders + tips;
}

bool hasKeyFocus(const QWidget* widget) { return widget && widget->hasFocus() && widget->property(kKeyFocus).toBool(); }

QString applicationStyleSheet() {
  // Buttons: no focus rectangle of the platform's style (the ring marks the keyboard's focus).
  const QString buttons = QStringLiteral("QAbstractButton { outline: none; }");
  // A slim grey handle on a clear track; no step buttons at the ends.
  return buttons + controlsStyleSheet() + QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 1px; border: none; }"
             "QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px 2px 1px 2px; border: none; }"
             "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }"
             "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 32px; }"
             "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }"
             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
             "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow"
             " { width: 0px; height: 0px; background: none; }")
      .arg(css(palette::grey400), css(palette::grey500));
}

void applyApplicationStyle() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QPointer<KeyFocusFollower> follower;
  if (!follower) {
    follower = new KeyFocusFollower(app);
    app->installEventFilter(follower);
  }
  // What the style draws from the palette (a selected text, a field's focus frame) takes the
  // brand yellow with dark text, not the platform's blue.
  QPalette colours = app->palette();
  colours.setColor(QPalette::Highlight, brand);
  colours.setColor(QPalette::HighlightedText, text);
  app->setPalette(colours);
  app->setStyleSheet(applicationStyleSheet());
}

}  // namespace theme
