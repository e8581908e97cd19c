/*
 * Reads the product version from the running program's own version block, and falls back to the
 * build's version when any step of that finds nothing.
 */
#include "core/platform/product_version.h"

#include <windows.h>

#include <vector>

#ifndef APP_PRODUCT_VERSION
#define APP_PRODUCT_VERSION "0.0.0"
#endif

namespace platform {

namespace {

// The "ProductVersion" text of the program's version block, or nothing.
QString versionBlockProductVersion() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and its length reported as the full buffer size, so only a
    // smaller length proves it whole; otherwise the buffer doubles and the call repeats.
    if (length < path.size()) break;
    path.resize(path.size() * 2);
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.data(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(path.data(), 0, size, block.data())) return {};
  struct Translation {
    WORD language;
    WORD codePage;
  };
  // Will point into `block`, as `value` does later, so `block` must outlive both.
  Translation* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return {};
  wchar_t query[64];
  // The first translation picks the string table: language 0x0409 with code page 0x04b0 gives
  // \StringFileInfo\040904b0\ProductVersion.
  swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations[0].language,
           translations[0].codePage);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value || length == 0)
    return {};
  return QString::fromWCharArray(value).trimmed();
}

}  // namespace

QString programProductVersion() {
  const QString fromBlock = versionBlockProductVersion();
  return fromBlock.isEmpty() ? QStringLiteral(APP_PRODUCT_VERSION) : fromBlock;
}

}  // namespace platform
