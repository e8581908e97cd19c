#include "core/services/file_saver.h"

#include "core/async/platform_channel.h"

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

QCoro::Task<> saveAndLaunchFile(QByteArray content, QString fileName) {
  const QString path = savedFilePath(fileName);
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw FileSaveError("the application folder cannot be created");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() ||
      !file.flush())
    throw FileSaveError("the file cannot be written");
  file.close();
  // The system opens the file with its associated program; no command shell is involved.
  // (Arguments are built before the co_await: g++ 12 miscompiles initializer lists in it.)
  QVariantMap args;
  args.insert(QStringLiteral("url"), QUrl::fromLocalFile(path).toString());
  args.insert(QStringLiteral("mode"), QStringLiteral("externalApplication"));
  const QVariant opened =
      co_await async::invokeChannel(QString::fromLatin1(channels::kUrlLauncher), QStringLiteral("launch"), args);
  if (!opened.toBool()) throw FileSaveError("the file cannot be opened");
}
