/*
 * Shows a fixed notice that the user's account is blocked: a heading with an icon, an explanation,
 * a signature and a picture in a scrolling column. The constructor prepares the white background
 * and gives the whole area to the widget that blockedUser builds. Nothing here reacts to input or
 * leads to another page, so whatever shows this page also has to take it away.
 */
#include "presentation/pages/shell/blocked_user_page.h"

#include "presentation/ui/headings.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

BlockedUserPage::BlockedUserPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BlockedUserPage"));
  ui::paintWhite(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(blockedUser());
}

QWidget* BlockedUserPage::blockedUser() {
  QVBoxLayout* col = nullptr;
  // `col` is filled in by this call and is null before it, so the column has to be created before
  // anything is added. Content goes into `col`, while the scroll area is what the constructor
  // places in its layout.
  QScrollArea* scroll = ui::centredScrollColumn(this, 560, &col);
  ui::iconHeading(col, AppIcon::DesktopAccessDisabled, QStringLiteral("USUARIO BLOQUEADO"))
      ->setObjectName(QStringLiteral("blockedTitle"));
  col->addSpacing(theme::space::lx);
  col->addWidget(ui::label(QStringLiteral("Lamentamos la situación pero tu usuario ha sido bloqueado, esto "
                                          "probablemente obedece a algun incumplimiento en el pago de comisiones "
                                          "o algo similar, si deseas tener mas detalles, te agradecemos contactar "
                                          "a la administración.\n\nLamentamos lo sucedido."),
                           {14, QFont::Normal, theme::textStrong}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::lx);
  col->addWidget(
      ui::label(QStringLiteral("Atentamente."), {14, QFont::Normal, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::xxs);
  col->addWidget(ui::label(QStringLiteral("Equipo Zorp Raduvere"), {14, QFont::Bold, theme::palette::black},
                           Qt::AlignCenter, true));
  col->addSpacing(theme::space::xl);
  col->addWidget(ui::assetImage(QStringLiteral("lib/src/assets/blocked_user.png"), 200));
  return scroll;
}
