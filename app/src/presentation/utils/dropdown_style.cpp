#include "presentation/utils/dropdown_style.h"

#include "presentation/ui/theme.h"

#include <QComboBox>
#include <QStyledItemDelegate>

void styleDropdown(QComboBox* box, const QString& field, int arrowBox, int arrowSize) {
  const QColor tint = theme::withAlpha(theme::brand, 60);
  const QString tinted = QStringLiteral("rgba(%1, %2, %3, %4)")
                             .arg(tint.red())
                             .arg(tint.green())
                             .arg(tint.blue())
                             .arg(tint.alpha());
  // The list's own delegate follows the item rules below; the toolkit's menu-like one paints
  // the current row in the field's background, white on white.
  box->setItemDelegate(new QStyledItemDelegate(box));
  box->setStyleSheet(QStringLiteral("QComboBox { %1 }"
                                    "QComboBox::drop-down { border: none; width: %2px; }"
                                    "QComboBox::down-arrow { image: url(:/symbol-images/chevron-down-%3.png); width: %3px;"
                                    " height: %3px; }"
                                    "QComboBox QAbstractItemView { background: %5; color: %6;"
                                    " border: 1px solid %7; outline: 0; padding: 4px 0; }"
                                    "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 12px; background: transparent;"
                                    " color: %6; }"
                                    "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected"
                                    " { background: %4; color: %6; }")
                         .arg(field)
                         .arg(arrowBox)
                         .arg(arrowSize)
                         .arg(tinted, theme::css(theme::surface), theme::css(theme::text), theme::css(theme::line)));
}
