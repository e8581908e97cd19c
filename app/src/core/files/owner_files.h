// The files the program writes are its own: each is created new, never written through a
// link or into a file that someone else put there, and is readable by its owner only, as are
// the folders made for it.
#pragma once

#include <QFile>
#include <QString>

#include <stdexcept>

class QByteArray;

namespace files {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
inline constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Creates the folder and the missing ones above it, each new one for its owner only. True
// when the folder is there (a folder that was there keeps its mode).
bool makeOwnerFolder(const QString& path);

// Narrows a file or folder that is there to its owner.
bool restrictToOwner(const QString& path);

// Opens `file` for writing as a new file of its own (exclusive create, owner only): false
// when anything has its name already, a link included, or it cannot be created.
bool createNew(QFile& file);

// Writes `content` as the file `path`: under a fresh name beside it first, which then takes
// the place of whatever had that name (a link there is replaced, never followed). An earlier
// file stays whole until the new one is complete. Throws FileWriteError.
void replaceFile(const QString& path, const QByteArray& content);

}  // namespace files
