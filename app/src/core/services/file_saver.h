// Writes a generated file into the application-support folder and opens it with the program
// the system associates with it. The file is written new and put in place of whatever had
// its name (never through a link); it and its folders are readable by their owner only.
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>
#include <utility>

class FileSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file was saved but no program could open it; `path` says where it is.
class FileLaunchError : public FileSaveError {
 public:
  FileLaunchError(const char* what, QString path) : FileSaveError(what), path_(std::move(path)) {}
  const QString& path() const { return path_; }

 private:
  QString path_;
};

// The application-support folder (tests may point it elsewhere).
QString applicationSupportFolder();
void setApplicationSupportFolderForTesting(const QString& folder);

// The path a wanted name is saved under: the eight characters / : * ? " < > | become "_",
// a backslash separates folders. Throws FileSaveError for a name that would leave the folder.
QString savedFilePath(const QString& fileName);

// Throws FileSaveError when the file cannot be written, FileLaunchError (a FileSaveError) when
// it was written but cannot be opened.
QCoro::Task<> saveAndLaunchFile(QByteArray content, QString fileName);
