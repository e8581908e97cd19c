/*
 * Shows a fixed notice that the application must be updated, with one button that opens the
 * installer's download address. The constructor fills the page with a single scrollable column and
 * stores the version, which has no setter and so stays the same for the page's life. A click runs
 * actualizar, which asks installerUrl for the address at that moment and launches it without
 * waiting for the outcome.
 */
#include "presentation/pages/shell/required_update_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/headings.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/launchers.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

RequiredUpdatePage::RequiredUpdatePage(const QString& version, QWidget* parent) : QWidget(parent), version_(version) {
  setObjectName(QStringLiteral("RequiredUpdatePage"));
  ui::paintWhite(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(requiredUpdate());
}

// The file name is the version followed by ".exe", so version "2.4.0" asks withFileName for
// "2.4.0.exe" on the base address from urlDownloadWindows().
QUrl RequiredUpdatePage::installerUrl() const { return withFileName(urlDownloadWindows(), version_ + QStringLiteral(".exe")); }

QWidget* RequiredUpdatePage::requiredUpdate() {
  // centredScrollColumn returns the scroll area and hands back its inner column through this
  // pointer. The rows go into that column, while the constructor puts the returned scroll area
  // into the page's own layout.
  QVBoxLayout* col = nullptr;
  QScrollArea* scroll = ui::centredScrollColumn(this, 560, &col);

  ui::iconHeading(col, AppIcon::CloudDownload, QStringLiteral("ACTUALIZACIÓN REQUERIDA"))
      ->setObjectName(QStringLiteral("updateTitle"));
  col->addSpacing(theme::space::lx);
  col->addWidget(ui::label(QStringLiteral("¡Hay una nueva versión disponible!"),
                           {18, QFont::DemiBold, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::ml);
  col->addWidget(ui::label(QStringLiteral("Es necesario que actualices la aplicación para que puedas seguir "
                                          "gestionando tu negocio."),
                           {14, QFont::Normal, theme::palette::grey700}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::s);
  col->addWidget(ui::label(QStringLiteral("Si presentas problemas para actualizar, te recomendamos desactivar "
                                          "temporalmente tu antivirus antes de descargar e instalar nuevamente."),
                           {14, QFont::Normal, theme::palette::grey700}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::l);
  col->addWidget(ui::label(QStringLiteral("¡Que no se te escape ninguna venta!"),
                           {14, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::xs);
  col->addWidget(ui::label(QStringLiteral("Mantén tu app actualizada y ofrece un servicio sin interrupciones."),
                           {14, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  col->addSpacing(theme::space::lx);
  col->addWidget(ui::assetImage(QStringLiteral("lib/src/assets/required_update.png"), 200));
  col->addSpacing(theme::space::xl);
  QPushButton* button = ui::button(QStringLiteral("Actualizar"), ui::buttons::brand());
  button->setObjectName(QStringLiteral("actualizar"));
  button->setFixedWidth(300);
  // The button stays enabled after a click, so each further click starts another launch; that is
  // how the user tries again when the browser did not open.
  connect(button, &QPushButton::clicked, this, &RequiredUpdatePage::actualizar);
  col->addWidget(button, 0, Qt::AlignHCenter);
  return scroll;
}

void RequiredUpdatePage::actualizar() {
  // A failure to open the browser is only printed; the page stays and can be used again.
  async::fireAndForget(launchURL(installerUrl()), QStringLiteral("Actualizar"));
}
