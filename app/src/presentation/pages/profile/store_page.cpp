#include "presentation/pages/profile/store_page.h"

#include "presentation/pages/profile/profile_parts.h"
#include "presentation/utils/page_parts.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace profile_ui;

StorePage::StorePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StorePage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 4, 24, 24);
  column->addWidget(textLabel(QStringLiteral("TIENDA"), 22, QFont::Bold, theme::palette::black));
  column->addStretch(1);
  column->addWidget(comingSoon(), 0, Qt::AlignCenter);
  column->addStretch(1);
  framePage(this, body, BackShape::Round, nullptr);
}

QWidget* StorePage::comingSoon() {
  auto* box = new ui::RoundedPanel(12, theme::brand);
  box->setObjectName(QStringLiteral("comingSoon"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(36, 26, 36, 26);
  QLabel* text = textLabel(QStringLiteral("PRÓXIMAMENTE"), 34, QFont::Black, theme::palette::black);
  text->setWordWrap(false);
  layout->addWidget(text);
  return box;
}
