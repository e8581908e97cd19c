#include "presentation/utils/dropdown_style.h"

#include "presentation/ui/theme.h"

#include <QComboBox>
#include <QStyledItemDelegate>

void styleDropdown(QComboBox* box, const QString& field, int arrowBox, int arrowSize) {
  // The list's own delegate follows the theme's item rules; the toolkit's menu-like one paints
  // the current row in the field's background, white on white.
  box->setItemDelegate(new QStyledItemDelegate(box));
  box->setStyleSheet(QStringLiteral("QComboBox { %1 }"
                                    "QComboBox::drop-down { border: none; width: %2px; }"
                                    "QComboBox::down-arrow { image: url(:/symbol-images/chevron-down-%3.png); width: %3px;"
                                    " height: %3px; }")
                         .arg(field)
                         .arg(arrowBox)
                         .arg(arrowSize) +
                     theme::dropdownListStyleSheet());
}
