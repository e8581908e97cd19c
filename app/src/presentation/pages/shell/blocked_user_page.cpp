#include "presentation/pages/shell/blocked_user_page.h"

#include "presentation/ui/theme.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

BlockedUserPage::BlockedUserPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BlockedUserPage"));
  paintWhite(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(blockedUser());
}

QWidget* BlockedUserPage::blockedUser() {
  QVBoxLayout* col = nullptr;
  QScrollArea* scroll = centredScrollColumn(this, 560, &col);
  addIconHeading(col, AppIcon::DesktopAccessDisabled, QStringLiteral("USUARIO BLOQUEADO"))
      ->setObjectName(QStringLiteral("blockedTitle"));
  col->addSpacing(20);
  col->addWidget(textLabel(QStringLiteral("Lamentamos la situación pero tu usuario ha sido bloqueado, esto "
                                          "probablemente obedece a algun incumplimiento en el pago de comisiones "
                                          "o algo similar, si deseas tener mas detalles, te agradecemos contactar "
                                          "a la administración.\n\nLamentamos lo sucedido."),
                           14, QFont::Normal, theme::textStrong));
  col->addSpacing(20);
  col->addWidget(textLabel(QStringLiteral("Atentamente."), 14));
  col->addSpacing(2);
  col->addWidget(textLabel(QStringLiteral("Equipo Zorp Raduvere"), 14, QFont::Bold));
  col->addSpacing(24);
  col->addWidget(assetImage(QStringLiteral("lib/src/assets/blocked_user.png"), 200));
  return scroll;
}
