#include "presentation/ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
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
  return buttons + QStringLiteral(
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
  app->setStyleSheet(applicationStyleSheet());
}

}  // namespace theme
