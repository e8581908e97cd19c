// A small test harness for programs run under wine: one executable holds several cases, ctest
// runs each by name. Also reads the stand-ins' log.
#pragma once

#include <windows.h>

#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace wine_test {

// The static local of an inline function is one object for the whole program, so checks in every
// source file that includes this header add to the same count.
inline int& Failures() {
  static int failures = 0;
  return failures;
}

// Built on first call, so the static Registration objects can fill it during start-up whatever
// order the source files initialise in. The map keeps the cases sorted by name.
inline std::map<std::string, std::function<void()>>& Cases() {
  static std::map<std::string, std::function<void()>> cases;
  return cases;
}

struct Registration {
  // Assigning through the key means a second case with the same name replaces the first without a
  // message.
  Registration(const char* name, std::function<void()> body) { Cases()[name] = std::move(body); }
};

// Only records the failure and returns, so the rest of the case still runs. std::endl flushes,
// which keeps the message if the program crashes afterwards.
inline void Fail(const char* file, int line, const std::string& what) {
  ++Failures();
  std::cout << file << ":" << line << ": FAILED " << what << std::endl;
}

// Both types need == and a narrow stream <<, so wide strings go through Utf8 first.
template <typename A, typename B>
void CheckEqual(const A& actual, const B& expected, const char* actual_text, const char* expected_text,
                const char* file, int line, const std::string& context) {
  if (actual == expected) return;
  std::ostringstream out;
  out << actual_text << " == " << expected_text << ": got " << actual << ", expected " << expected;
  if (!context.empty()) out << " [" << context << "]";
  Fail(file, line, out.str());
}

inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  // The length is passed explicitly, so size counts no terminator and embedded nulls survive. A
  // length of 0 is an error for this call, hence the early return above.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // unsigned char keeps the index from going negative: byte 0xE9 gives digits 14 and 9, "e9".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

inline std::string Pointer(const void* p) {
  char text[32];
  snprintf(text, sizeof(text), "%p", p);
  return text;
}

inline std::wstring TempFolder() {
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  return path;
}

inline std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  // Cuts off the separator too, while the path from TempFolder ends in one.
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

// A fresh log file for the stand-ins, named in STANDIN_LOG for this process and its children.
class StandinLog {
 public:
  StandinLog() {
    wchar_t file[MAX_PATH];
    // With 0 as the unique number, Windows picks a free name and creates the empty file, which
    // Lines and Clear rely on since they open only an existing one.
    GetTempFileNameW(TempFolder().c_str(), L"sil", 0, file);
    path_ = file;
    // A child process copies the environment when it starts, so construct the log before launching
    // one.
    SetEnvironmentVariableW(L"STANDIN_LOG", path_.c_str());
  }
  ~StandinLog() {
    SetEnvironmentVariableW(L"STANDIN_LOG", nullptr);
    DeleteFileW(path_.c_str());
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // Sharing write and delete lets the log be read while another process still holds it open for
    // writing.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Lines that start with prefix, in order.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : Lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  // Index of the first line at or after from that starts with prefix, or -1.
  int Find(const std::string& prefix, int from = 0) const {
    // Reads the file afresh on each call. To find the next match, pass the last result plus 1;
    // from must not be negative.
    const auto lines = Lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return i;
    return -1;
  }

  bool Has(const std::string& prefix) const { return Find(prefix) >= 0; }

  void Clear() const {
    // Empties the file but keeps its name, so STANDIN_LOG stays valid. Indexes from an earlier
    // Find no longer apply.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }

  std::string Dump() const {
    std::string out;
    for (const auto& line : Lines()) out += "    | " + line + "\n";
    return out;
  }

  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// Runs the message loop of this thread for a while, or until done() holds.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    MSG msg;
    // The queue is drained before done() is asked, so even a timeout of 0 handles pending messages
    // and checks once.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    // Wakes on a new message or after 10 ms, so a condition that changes without any message is
    // still noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Exit code 0 means passed, 1 a failed check, and 2 a missing or unknown case name, after listing
// the known ones.
inline int Main(int argc, char** argv) {
  if (argc < 2 || Cases().find(argv[1]) == Cases().end()) {
    std::cout << "cases:";
    for (const auto& [name, body] : Cases()) std::cout << " " << name;
    std::cout << std::endl;
    return 2;
  }
  Cases()[argv[1]]();
  std::cout << argv[1] << ": " << (Failures() ? "FAILED" : "passed") << std::endl;
  return Failures() ? 1 : 0;
}

}  // namespace wine_test

// Operands of ## are not macro-expanded, so the second level lets WT_CONCAT expand its arguments
// first.
#define WT_CONCAT2(a, b) a##b
#define WT_CONCAT(a, b) WT_CONCAT2(a, b)
// TEST_CASE(foo) declares test_foo, registers it as "foo", then opens its definition, so the
// braces after the macro become the body.
#define TEST_CASE(name)                                                              \
  static void WT_CONCAT(test_, name)();                                              \
  static wine_test::Registration WT_CONCAT(registration_, name)(#name, WT_CONCAT(test_, name)); \
  static void WT_CONCAT(test_, name)()

#define CHECK(condition) \
  ((condition) ? (void)0 : wine_test::Fail(__FILE__, __LINE__, #condition))
// The context is evaluated only on failure, whereas CHECK_EQ_MSG builds its context every time.
#define CHECK_MSG(condition, context) \
  ((condition) ? (void)0 : wine_test::Fail(__FILE__, __LINE__, std::string(#condition) + " [" + (context) + "]"))
#define CHECK_EQ(actual, expected) \
  wine_test::CheckEqual((actual), (expected), #actual, #expected, __FILE__, __LINE__, std::string())
#define CHECK_EQ_MSG(actual, expected, context) \
  wine_test::CheckEqual((actual), (expected), #actual, #expected, __FILE__, __LINE__, (context))
