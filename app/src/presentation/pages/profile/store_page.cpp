/*
 * Builds a static page with a back button, the store's title and a brand-coloured "coming soon"
 * box; the constructor puts it together once and nothing on it reacts to data.
 */
#include "presentation/pages/profile/store_page.h"

#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace profile_ui;

StorePage::StorePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StorePage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(theme::space::xl, theme::space::xs, theme::space::xl, theme::space::xl);
  column->addWidget(
      ui::label(QStringLiteral("TIENDA"), {22, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  column->addStretch(1);
  // The equal stretches above and below hold the box midway in the space under the title, and the
  // alignment keeps it at its own width.
  column->addWidget(comingSoon(), 0, Qt::AlignCenter);
  column->addStretch(1);
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Round)), .centreTitle = true, .body = body});
}

QWidget* StorePage::comingSoon() {
  auto* box = new ui::RoundedPanel(12, theme::brand);
  box->setObjectName(QStringLiteral("comingSoon"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(36, 26, 36, 26);
  QLabel* text =
      ui::label(QStringLiteral("PRÓXIMAMENTE"), {34, QFont::Black, theme::palette::black}, Qt::AlignCenter, true);
  // The caption stays on one line, so the box becomes as wide as the text needs.
  text->setWordWrap(false);
  layout->addWidget(text);
  return box;
}
