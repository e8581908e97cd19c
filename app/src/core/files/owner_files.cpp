#include "core/files/owner_files.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

namespace files {

bool makeOwnerFolder(const QString& path) {
  const QString target = QDir::cleanPath(QDir(path).absolutePath());
  QStringList missing;
  for (QString at = target; !QFileInfo(at).isDir();) {
    if (QFileInfo(at).isSymLink() || QFileInfo::exists(at)) return false;  // something else has the name
    missing.prepend(at);
    const QString up = QFileInfo(at).path();
    if (up == at) return false;
    at = up;
  }
  for (const QString& folder : missing)
    if (!QDir().mkdir(folder, kOwnerFolder) && !QFileInfo(folder).isDir()) return false;
  return QFileInfo(target).isDir();
}

bool restrictToOwner(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  return QFile::setPermissions(path, info.isDir() ? kOwnerFolder : kOwnerFile);
}

bool createNew(QFile& file) { return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile); }

void replaceFile(const QString& path, const QByteArray& content) {
  const QFileInfo info(path);
  QTemporaryFile fresh(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!fresh.open()) throw FileWriteError("cannot create a file in " + info.absolutePath().toStdString());
  if (!fresh.setPermissions(kOwnerFile) || fresh.write(content) != content.size() || !fresh.flush())
    throw FileWriteError("cannot write " + path.toStdString() + ": " + fresh.errorString().toStdString());
  // The rename never replaces: whatever has the name is taken away first (a link itself, not
  // what it points to), and one put there again meanwhile makes it try once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    QFile::remove(path);
    if (fresh.rename(path)) {
      fresh.setAutoRemove(false);
      return;
    }
  }
  throw FileWriteError("cannot put " + path.toStdString() + " in place: " + fresh.errorString().toStdString());
}

}  // namespace files
