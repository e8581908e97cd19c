/*
 * Builds two kinds of heading from the shared label helpers: one is appended straight to the
 * caller's column, the other is returned without a parent for the caller to place.
 */
#include "presentation/ui/headings.h"

#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ui {

QLabel* iconHeading(QVBoxLayout* column, AppIcon icon, const QString& title) {
  auto* iconLabel = new QLabel;
  iconLabel->setPixmap(appIcon(icon, 48, theme::brand));
  iconLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(iconLabel);
  column->addSpacing(theme::space::sm);
  QLabel* titleLabel = label(title, {theme::type::title, QFont::Bold, theme::brand}, Qt::AlignCenter, true);
  column->addWidget(titleLabel);
  // Only the title is handed back; the symbol's label is left to the column.
  return titleLabel;
}

QLabel* bandHeading(const QString& title, int height) {
  QLabel* l = label(title, text::strong().sized(theme::type::body), Qt::AlignCenter);
  l->setFixedHeight(height);
  setLook(l, looks::band(theme::text, theme::band));
  return l;
}

}  // namespace ui
