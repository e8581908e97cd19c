#include "core/services/file_saver.h"

#include "core/async/platform_channel.h"
#include "core/files/owner_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace {
QString& supportFolderOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString applicationSupportFolder() {
  if (!supportFolderOverride().isEmpty()) return supportFolderOverride();
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setApplicationSupportFolderForTesting(const QString& folder) { supportFolderOverride() = folder; }

QString savedFilePath(const QString& fileName) {
  QString cleaned = fileName;
  for (QChar c : {u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) cleaned.replace(c, QLatin1Char('_'));
  cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString folder = QDir::cleanPath(applicationSupportFolder());
  const QString path = QDir::cleanPath(folder + QLatin1Char('/') + cleaned);
  if (cleaned.isEmpty() || !path.startsWith(folder + QLatin1Char('/')))
    throw FileSaveError("the file name leaves the application folder");
  return path;
}

namespace {

// The support folder and the folders under it that hold `path`: owner-only, and real folders
// all the way down (a link among them would lead the file elsewhere).
void prepareFolders(const QString& path) {
  const QString support = QDir::cleanPath(applicationSupportFolder());
  if (!files::makeOwnerFolder(support) || !files::restrictToOwner(support))
    throw FileSaveError("the application folder cannot be created");
  const QString folder = QFileInfo(path).absolutePath();
  if (!files::makeOwnerFolder(folder)) throw FileSaveError("the file's folder cannot be created");
  for (QString at = folder; at != support && at.startsWith(support + QLatin1Char('/')); at = QFileInfo(at).path()) {
    if (QFileInfo(at).isSymLink()) throw FileSaveError("the file's folder is a link");
    files::restrictToOwner(at);
  }
}

}  // namespace

QCoro::Task<> saveAndLaunchFile(QByteArray content, QString fileName) {
  const QString path = savedFilePath(fileName);
  prepareFolders(path);
  // A file of its own in place of whatever had the name: a link planted there is replaced,
  // not followed. A later export of the same name replaces the earlier file the same way.
  try {
    files::replaceFile(path, content);
  } catch (const files::FileWriteError& e) {
    throw FileSaveError(e.what());
  }
  // The system opens the file with its associated program; no command shell is involved.
  // (Arguments are built before the co_await: g++ 12 miscompiles initializer lists in it.)
  QVariantMap args;
  args.insert(QStringLiteral("url"), QUrl::fromLocalFile(path).toString());
  args.insert(QStringLiteral("mode"), QStringLiteral("externalApplication"));
  QVariant opened;
  try {
    opened = co_await async::invokeChannel(QString::fromLatin1(channels::kUrlLauncher), QStringLiteral("launch"), args);
  } catch (const async::PlatformError&) {
    opened = false;  // no launcher answered: the same as no program for the file
  }
  if (!opened.toBool()) throw FileLaunchError("the file cannot be opened", path);
}
