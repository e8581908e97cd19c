/*
 * Chooses the folder a picture chooser starts in and stores the folder of the last pick in the
 * preferences. openArguments reads that folder before the chooser opens, and remember writes it
 * once a file was chosen.
 */
#include "presentation/utils/picture_chooser.h"

#include "core/async/task_utils.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace picture_chooser {

QStringList patterns() {
  return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
          QStringLiteral("*.gif"), QStringLiteral("*.webp"), QStringLiteral("*.bmp")};
}

QString startFolder(const UserPreferencesRepositoryImpl& prefs) {
  const QString last = prefs.getLastPictureFolder();
  // Checked on each use, since the stored folder may have been deleted or its drive removed since.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  // The pictures folder the system names, when it is there: without one the answer is the
  // home folder itself.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return QDir::toNativeSeparators(pictures);
  return QDir::toNativeSeparators(QDir::homePath());
}

QVariantMap openArguments(const UserPreferencesRepositoryImpl& prefs, const QString& title) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("title"), title);
  arguments.insert(QStringLiteral("filters"), patterns());
  arguments.insert(QStringLiteral("initialDirectory"), startFolder(prefs));
  return arguments;
}

void remember(UserPreferencesRepositoryImpl& prefs, const QString& chosenFile) {
  // An empty path, as when nothing was chosen, keeps the folder stored before.
  if (chosenFile.isEmpty()) return;
  const QString folder = QFileInfo(chosenFile).absolutePath();
  if (!QFileInfo(folder).isDir()) return;
  // The save is not awaited, so the caller goes on at once and does not learn its outcome.
  async::fireAndForget(prefs.setLastPictureFolder(QDir::toNativeSeparators(folder)), QStringLiteral("setLastPictureFolder"));
}

}  // namespace picture_chooser
