// The stand-ins write what they were asked to the file named by STANDIN_LOG, one line each.
// Each line is appended and closed at once so several libraries and processes can share it.
#pragma once

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>

#include <string>

namespace standin {

inline std::wstring Setting(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
  // 0 means unset or empty; 1024 or more is the size a longer value would need. Both count as not
  // set.
  if (n == 0 || n >= 1024) return std::wstring();
  return std::wstring(buffer, n);
}

inline long SettingNumber(const wchar_t* name, long fallback) {
  const std::wstring value = Setting(name);
  if (value.empty()) return fallback;
  // Base 0 accepts "5" as well as "0x8042". Text that is no number gives 0, not the fallback.
  return wcstol(value.c_str(), nullptr, 0);
}

inline void Log(const char* format, ...) {
  const std::wstring path = Setting(L"STANDIN_LOG");
  if (path.empty()) return;
  char line[4096];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof(line) - 2, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the whole text would have had. A result of 5000 is cut to 4094,
  // so the newline still lands inside the buffer.
  if (n > static_cast<int>(sizeof(line)) - 2) n = sizeof(line) - 2;
  line[n++] = '\n';
  // Append access alone makes each write go to the file's current end, whoever wrote last.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(n), &written, nullptr);
  CloseHandle(file);
}

inline std::string Utf8(const wchar_t* text) {
  if (!text) return "(null)";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  // Flags of 0 turn an unpaired surrogate into U+FFFD instead of failing.
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

inline std::string Hex(const char* bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give valid indexes: 0xc3 becomes "c3". The text must not
  // be null.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p; ++p) {
    out += digits[*p >> 4];
    out += digits[*p & 15];
  }
  return out;
}

}  // namespace standin
