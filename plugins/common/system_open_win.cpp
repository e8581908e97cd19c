// ShellExecuteW with the "open" verb: the system starts the associated program (or browser,
// or mail composer) directly; no command shell parses the path or the link.
#include "common/system_open.h"

#include <QDir>

#include <windows.h>
#include <shellapi.h>

namespace system_open {

bool open(const QUrl& url) {
  const QString target = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                           : url.toString(QUrl::FullyEncoded);
  if (target.isEmpty()) return false;
  const std::wstring wide = target.toStdWString();
  const HINSTANCE answer = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Above 32 means the system started something.
  return reinterpret_cast<INT_PTR>(answer) > 32;
}

}  // namespace system_open
