#include "presentation/utils/page_parts.h"

#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The pieces the kit now holds; these names stay for the pages that still call them.

QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content) {
  return ui::centredScrollColumn(page, maxWidth, content);
}

void paintWhite(QWidget* page) { ui::paintWhite(page); }

QLabel* addIconHeading(QVBoxLayout* column, AppIcon icon, const QString& title) {
  auto* iconLabel = new QLabel;
  iconLabel->setPixmap(appIcon(icon, 48, theme::brand));
  iconLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(iconLabel);
  column->addSpacing(6);
  QLabel* titleLabel = textLabel(title, 16, QFont::Bold, theme::brand);
  column->addWidget(titleLabel);
  return titleLabel;
}

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, Qt::Alignment align) {
  // Opaque, as these labels have always been drawn: the colour's alpha never reached them.
  return ui::label(text, {pixelSize, weight, theme::withAlpha(color, 255)}, align, true);
}

QLabel* assetImage(const QString& asset, int height) { return ui::assetImage(asset, height); }

QPushButton* brandButton(const QString& text, int pixelSize) { return ui::button(text, ui::buttons::brand(pixelSize)); }
