/*
 * Gives the process a console for its standard streams and turns its UTF-16 command line into
 * UTF-8 strings. Each argument goes through the same converter as other wide text, so one that
 * cannot be converted stays in the list as an empty string and the later ones keep their
 * positions.
 */
#include "utils.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <iostream>

#include "engine/engine_api.h"

void AttachDebugConsole() {
  if (!AllocConsole()) return;
  FILE* unused;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) {
    _dup2(_fileno(stdout), 1);
  }
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) {
    _dup2(_fileno(stdout), 2);
  }
  std::ios::sync_with_stdio();
  // Told last, when the streams have already been reopened.
  EngineRebindOutputStreams();
}

std::vector<std::string> CollectCommandLineArgs() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return {};

  std::vector<std::string> command_line_arguments;
  // The first element is the program's path.
  for (int i = 1; i < argc; i++) command_line_arguments.push_back(WideToUtf8(argv[i]));

  LocalFree(argv);
  return command_line_arguments;
}

std::string WideToUtf8(const wchar_t* utf16_string) {
  if (utf16_string == nullptr) return std::string();
  // The size counts the terminator. An unpaired surrogate fails rather than becoming U+FFFD.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, -1, nullptr,
                                       0, nullptr, nullptr);
  // "ñ" gives size 3 and length 2. A failed call gives 0 and so -1, an empty text 1 and so 0.
  const int target_length = size - 1;
  if (target_length <= 0) return std::string();

  std::string utf8_string;
  utf8_string.resize(target_length);
  const int converted_length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, static_cast<int>(wcslen(utf16_string)),
                          utf8_string.data(), target_length, nullptr, nullptr);
  if (converted_length == 0) return std::string();
  return utf8_string;
}
