// The page that stands in for every other one when the installed version must be updated.
// "Actualizar" opens the installer of `version` in the system's browser.
#pragma once

#include <QUrl>
#include <QWidget>

class RequiredUpdatePage : public QWidget {
  Q_OBJECT
 public:
  explicit RequiredUpdatePage(const QString& version = {}, QWidget* parent = nullptr);
  const QString& version() const { return version_; }
  // The installer's address for this page's version.
  QUrl installerUrl() const;

 private:
  QWidget* requiredUpdate();
  void actualizar();

  QString version_;
};
