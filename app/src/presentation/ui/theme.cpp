#include "presentation/ui/theme.h"

#include <QApplication>

namespace theme {

QString css(const QColor& color) { return color.alpha() == 255 ? color.name() : color.name(QColor::HexArgb); }

QString applicationStyleSheet() {
  // A slim grey handle on a clear track; no step buttons at the ends.
  return QStringLiteral(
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
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setStyleSheet(applicationStyleSheet());
}

}  // namespace theme
