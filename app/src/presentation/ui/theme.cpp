#include "presentation/ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QStyle>

namespace theme {

QString css(const QColor& color) { return color.alpha() == 255 ? color.name() : color.name(QColor::HexArgb); }

namespace {

const char kKeyFocus[] = "keyFocus";

// Marks a button with "keyFocus" while the keyboard gave it the focus; the style sheet draws
// the mark from that property.
class KeyFocusFollower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut)
      if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool key = type == QEvent::FocusIn && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                                     reason == Qt::ShortcutFocusReason);
        if (button->property(kKeyFocus).toBool() != key) {
          button->setProperty(kKeyFocus, key);
          button->style()->unpolish(button);
          button->style()->polish(button);
          button->update();
        }
      }
    return QObject::eventFilter(watched, event);
  }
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
  // Buttons: no focus rectangle of the platform's style; a ring in the focus colour once the
  // keyboard reached them.
  const QString buttons =
      QStringLiteral("QAbstractButton { outline: none; }"
                     "QAbstractButton[keyFocus=\"true\"] { outline: 2px solid %1; outline-radius: %2px; }")
          .arg(css(focus))
          .arg(radius::small);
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
