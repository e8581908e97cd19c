// restaurant.exe from start to exit: started with exact command lines, its windows watched from
// outside, its engine's and plugins' calls read from the stand-ins' log.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "wine_test.h"

namespace {

constexpr wchar_t kClassName[] = L"RESTAURANT_HOST_WINDOW";
constexpr DWORD kTimeoutMs = 30000;

std::wstring ProgramPath() { return wine_test::ProgramFolder() + L"\\restaurant.exe"; }

// One run of restaurant.exe. Under a debugger the debug events are served while waiting.
class HostProcess {
 public:
  struct Options {
    std::wstring arguments;     // the command line after the quoted program path
    bool debugger = false;
    std::wstring working_directory;
  };

  explicit HostProcess(const Options& options) : debugger_(options.debugger) {
    command_line_ = L"\"" + ProgramPath() + L"\"" + options.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const DWORD flags = options.debugger ? DEBUG_ONLY_THIS_PROCESS : 0;
    started_ = CreateProcessW(ProgramPath().c_str(), command_line_.data(), nullptr, nullptr, FALSE, flags,
                              nullptr, options.working_directory.empty() ? nullptr : options.working_directory.c_str(),
                              &startup, &info_);
    CHECK_MSG(started_, "CreateProcessW failed " + std::to_string(GetLastError()));
  }

  ~HostProcess() {
    if (!started_) return;
    if (!exited_) {
      TerminateProcess(info_.hProcess, 99);
      WaitUntil([] { return false; }, 200);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }

  // Waits, serving debug events, until done() holds or the time is up.
  bool WaitUntil(const std::function<bool()>& done, DWORD timeout_ms = kTimeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    for (;;) {
      if (done()) return true;
      if (GetTickCount64() >= end) return false;
      if (debugger_ && !exited_) {
        DEBUG_EVENT event;
        if (WaitForDebugEvent(&event, 10)) Serve(event);
      } else {
        Sleep(10);
      }
    }
  }

  // The main window of this process, visible or not.
  HWND Window() const {
    struct Search {
      DWORD pid;
      HWND found;
    } search{info_.dwProcessId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (pid == s->pid && std::wstring(name) == kClassName) {
            s->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HWND WaitForWindow() {
    HWND window = nullptr;
    WaitUntil([&] { return (window = Window()) != nullptr; });
    return window;
  }

  bool WaitVisible(HWND window) {
    return WaitUntil([&] { return IsWindowVisible(window) != FALSE; });
  }

  bool Exited() {
    if (!exited_ && !debugger_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0) exited_ = true;
    return exited_;
  }

  // Exit code, or -1 when it does not end in time.
  long WaitExit() {
    if (!WaitUntil([&] { return Exited(); })) return -1;
    WaitForSingleObject(info_.hProcess, kTimeoutMs);
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
  }

  // Closes the window as the user would and waits for the exit code.
  long CloseAndWait(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitExit();
  }

  const PROCESS_INFORMATION& info() const { return info_; }

 private:
  void Serve(const DEBUG_EVENT& event) {
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
          status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        exited_ = true;
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }

  bool debugger_;
  bool started_ = false;
  bool exited_ = false;
  std::wstring command_line_;
  PROCESS_INFORMATION info_{};
};

// Settings for the stand-in engine, for this process and the ones it starts.
class Settings {
 public:
  Settings& Set(const wchar_t* name, const wchar_t* value) {
    SetEnvironmentVariableW(name, value);
    names_.push_back(name);
    return *this;
  }
  ~Settings() {
    for (const auto& name : names_) SetEnvironmentVariableW(name.c_str(), nullptr);
  }

 private:
  std::vector<std::wstring> names_;
};

RECT ClientRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
         "x" + std::to_string(r.bottom - r.top) + ")";
}

HWND ViewOf(HWND window) { return FindWindowExW(window, nullptr, L"EngineStandinView", nullptr); }

// The view's rectangle in its parent's client coordinates.
std::string ViewRectText(HWND window) {
  HWND view = ViewOf(window);
  RECT r = WindowRect(view);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
  return RectText(r);
}

// Any visible window of that process at this moment.
bool HasVisibleWindow(DWORD pid) {
  struct Search {
    DWORD pid;
    bool found;
  } search{pid, false};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->pid && IsWindowVisible(window)) s->found = true;
        return !s->found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> Arguments(const wine_test::StandinLog& log) {
  std::vector<std::string> args;
  for (const auto& line : log.Matching("arg ")) args.push_back(line.substr(line.find("hex=") + 4));
  return args;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += "[" + item + "]";
  return out;
}

}  // namespace

TEST_CASE(start_and_close) {
  wine_test::StandinLog log;
  Settings settings;
  settings.Set(L"ENGINE_STANDIN_DPI", L"120");
  settings.Set(L"ENGINE_STANDIN_FRAME_DELAY_MS", L"1500");
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK(window != nullptr);
  if (!window) return;

  // Hidden until the engine's first frame.
  CHECK_MSG(!IsWindowVisible(window) || log.Has("frame "), log.Dump());
  CHECK(host.WaitVisible(window));
  host.WaitUntil([&] { return log.Has("frame callback done"); });
  const int frame = log.Find("frame callback=1 visible=0");
  CHECK_MSG(frame >= 0, log.Dump());
  CHECK_MSG(log.Find("frame callback done visible=1 showcmd=1", frame) > frame, log.Dump());
  CHECK_MSG(log.Find("frame-callback set") < log.Find("redraw"), log.Dump());

  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  CHECK(std::wstring(title) == L"restaurant");
  // (10, 10) and 1280 x 720 at 120 DPI.
  CHECK_EQ(RectText(WindowRect(window)), RectText(RECT{12, 12, 12 + 1600, 12 + 900}));

  // The controller is made at the client size and its view fills the client area.
  const RECT client = ClientRect(window);
  CHECK_MSG(log.Has("create width=" + std::to_string(client.right) + " height=" + std::to_string(client.bottom)),
            log.Dump());
  CHECK(ViewOf(window) != nullptr);
  CHECK_EQ(ViewRectText(window), RectText(client));
  CHECK_MSG(log.Has("view focus"), log.Dump());

  // The project: relative paths, the engine's default entry point.
  CHECK_MSG(log.Has("project assets=data\\app_assets icu=data\\icudtl.dat logic=data\\app.so entry=\"\""),
            log.Dump());
  CHECK_MSG(log.Has("apartment=sta"), log.Dump());
  CHECK_MSG(log.Has("dpi-awareness=2"), log.Dump());  // per monitor, from the manifest

  // The user closes the window: the engine goes while the window is destroyed, then exit 0.
  CHECK_EQ(host.CloseAndWait(window), 0);
  const int destroyed = log.Find("hook message=0x2");
  CHECK_MSG(destroyed >= 0 && log.Find("destroy", destroyed) > destroyed, log.Dump());
  CHECK_EQ(log.Matching("destroy").size(), 1u);
  CHECK(!IsWindow(window));
}

TEST_CASE(plugins_in_order) {
  wine_test::StandinLog log;
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK(host.WaitVisible(window));
  // No DPI setting: the system's, 96 in the test prefix.
  const auto dpi = log.Matching("dpi ");
  CHECK_MSG(dpi.size() == 1 && dpi[0].find(" dpi=96") != std::string::npos, log.Dump());
  CHECK_EQ(RectText(WindowRect(window)), RectText(RECT{10, 10, 10 + 1280, 10 + 720}));

  const std::vector<std::string> names = {"AudioPlaybackPlugin", "FileSelectorPlugin", "AppServicesCorePlugin",
                                          "WebViewPlugin",       "GeolocationPlugin",  "PermissionsPlugin",
                                          "SharePlugin",         "UrlLauncherPlugin"};
  std::vector<std::string> expected;
  for (const auto& name : names) {
    expected.push_back("registrar name=" + name);
    // The third one is the program's own and records nothing.
    if (name != "AppServicesCorePlugin") expected.push_back("plugin " + name + "Register registrar=" + name);
  }
  std::vector<std::string> actual;
  for (const auto& line : log.Lines())
    if (line.rfind("registrar ", 0) == 0 || line.rfind("plugin ", 0) == 0) actual.push_back(line);
  CHECK_EQ(Joined(actual), Joined(expected));
  // Registered before the view is adopted and the frame asked for.
  CHECK_MSG(log.Find("registrar name=UrlLauncherPlugin") < log.Find("frame-callback set"), log.Dump());

  CHECK_EQ(host.CloseAndWait(window), 0);

  // The app-services core's registration function comes from the program itself.
  HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  CHECK(program != nullptr);
  if (program) {
    CHECK(GetProcAddress(program, "AppServicesCorePluginRegister") != nullptr);
    FreeLibrary(program);
  }
}

TEST_CASE(arguments) {
  struct Row {
    const char* name;
    std::wstring arguments;
    std::string argv;                 // "null" or "list"
    std::vector<std::string> hex;     // each argument's UTF-8 bytes
  };
  const Row rows[] = {
      {"none", L"", "null", {}},
      {"in order", L" uno \"dos tres\" cuatro", "list",
       {wine_test::Hex("uno"), wine_test::Hex("dos tres"), wine_test::Hex("cuatro")}},
      {"non-ASCII", L" a\x00f1o", "list", {"61c3b16f"}},
      {"unpaired surrogate and empty", L" a\xd800" L"b \"\" c", "list", {"", "", "63"}},
  };
  for (const Row& row : rows) {
    wine_test::StandinLog log;
    HostProcess host({row.arguments});
    HWND window = host.WaitForWindow();
    CHECK_EQ_MSG(host.CloseAndWait(window), 0, row.name);
    CHECK_MSG(log.Has("args count=" + std::to_string(row.hex.size()) + " argv=" + row.argv),
              std::string(row.name) + "\n" + log.Dump());
    CHECK_EQ_MSG(Joined(Arguments(log)), Joined(row.hex), row.name);
  }
}

TEST_CASE(paths_from_program_folder) {
  // Started from another folder that holds a "data\app.so" of its own.
  const std::wstring elsewhere = wine_test::TempFolder() + L"restaurant-elsewhere";
  CreateDirectoryW(elsewhere.c_str(), nullptr);
  CreateDirectoryW((elsewhere + L"\\data").c_str(), nullptr);
  HANDLE planted = CreateFileW((elsewhere + L"\\data\\app.so").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(planted);

  wine_test::StandinLog log;
  HostProcess host({L"", false, elsewhere});
  HWND window = host.WaitForWindow();
  CHECK_EQ(host.CloseAndWait(window), 0);
  const std::string expected = "resolved logic=" + wine_test::Utf8(wine_test::ProgramFolder()) + "\\data\\app.so";
  CHECK_MSG(log.Has(expected), expected + "\n" + log.Dump());

  DeleteFileW((elsewhere + L"\\data\\app.so").c_str());
  RemoveDirectoryW((elsewhere + L"\\data").c_str());
  RemoveDirectoryW(elsewhere.c_str());
}

TEST_CASE(refused_view) {
  struct Row {
    const char* name;
    const wchar_t* setting;
    const char* expected;
  };
  const Row rows[] = {
      {"no view", L"ENGINE_STANDIN_REFUSE_VIEW", "refuse view"},
      {"no engine", L"ENGINE_STANDIN_NO_ENGINE", "no engine"},
  };
  for (const Row& row : rows) {
    wine_test::StandinLog log;
    Settings settings;
    settings.Set(row.setting, L"1");
    HostProcess host({});
    bool seen = false;
    host.WaitUntil([&] {
      seen = seen || HasVisibleWindow(host.info().dwProcessId);
      return host.Exited();
    });
    CHECK_EQ_MSG(host.WaitExit(), 1, row.name);
    CHECK_MSG(!seen, row.name);
    CHECK_MSG(log.Has(row.expected), log.Dump());
    CHECK_MSG(!log.Has("registrar "), log.Dump());
    CHECK_MSG(!log.Has("frame-callback set"), log.Dump());
    if (std::string(row.expected) == "refuse view") CHECK_MSG(log.Has("destroy"), log.Dump());
  }
}

// The engine and plugin libraries are load-time imports: without them nothing of ours runs.
TEST_CASE(libraries_missing) {
  const std::wstring alone = wine_test::TempFolder() + L"restaurant-alone";
  CreateDirectoryW(alone.c_str(), nullptr);
  const std::wstring copy = alone + L"\\restaurant.exe";
  CHECK(CopyFileW(ProgramPath().c_str(), copy.c_str(), FALSE));

  wine_test::StandinLog log;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::wstring command_line = L"\"" + copy + L"\"";
  if (CreateProcessW(copy.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &info)) {
    CHECK_EQ(WaitForSingleObject(info.hProcess, kTimeoutMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CHECK(code != 0);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  // Refused by the loader, or started and stopped by it: either way no host code ran.
  CHECK_MSG(log.Lines().empty(), log.Dump());
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(alone.c_str());
}

TEST_CASE(font_change) {
  wine_test::StandinLog log;
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK(host.WaitVisible(window));
  CHECK_EQ(SendMessageW(window, WM_FONTCHANGE, 0, 0), 0);
  const int offered = log.Find("hook message=0x1d");
  CHECK_MSG(offered >= 0 && log.Find("reload-fonts", offered) == offered + 1, log.Dump());
  CHECK_EQ(host.CloseAndWait(window), 0);
}

TEST_CASE(hook_first) {
  // The one message the engine handles answers the engine's result.
  {
    wine_test::StandinLog log;
    HostProcess host({});
    HWND window = host.WaitForWindow();
    CHECK(host.WaitVisible(window));
    CHECK_EQ(SendMessageW(window, 0x8042, 0, 0), 0x4242);
    // Not handled by the engine: the window resizes its content.
    SetWindowPos(window, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_NULL, 0, 0);
    CHECK_EQ(ViewRectText(window), RectText(ClientRect(window)));
    CHECK_EQ(host.CloseAndWait(window), 0);
  }
  // When the engine takes WM_SIZE, the window does not act on it.
  {
    wine_test::StandinLog log;
    Settings settings;
    settings.Set(L"ENGINE_STANDIN_HANDLED_MESSAGE", L"5");
    HostProcess host({});
    HWND window = host.WaitForWindow();
    CHECK(host.WaitVisible(window));
    const std::string before = ViewRectText(window);
    SetWindowPos(window, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_NULL, 0, 0);
    CHECK_MSG(log.Has("hook handled message=0x5"), log.Dump());
    CHECK_EQ(ViewRectText(window), before);
    CHECK(ViewRectText(window) != RectText(ClientRect(window)));
    CHECK_EQ(host.CloseAndWait(window), 0);
  }
}

// From a console window: attach to it, create none.
TEST_CASE(console_from_parent) {
  // A console window of the launcher's own (wine's console for a program started from a pipe
  // is not one that others can share).
  FreeConsole();
  CHECK(AllocConsole());
  wine_test::StandinLog log;
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK_EQ(host.CloseAndWait(window), 0);
  CHECK_MSG(log.Has("console processes=2"), log.Dump());  // the launcher's and ours
  CHECK_MSG(!log.Has("rebind"), log.Dump());
}

// From the desktop, no debugger: no console at all.
TEST_CASE(console_none) {
  FreeConsole();
  wine_test::StandinLog log;
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK_EQ(host.CloseAndWait(window), 0);
  CHECK_MSG(log.Has("console processes=0"), log.Dump());
  CHECK_MSG(!log.Has("rebind"), log.Dump());
}

// Under a debugger without a parent console: a console of its own, output and error on it.
TEST_CASE(console_debugger) {
  FreeConsole();
  wine_test::StandinLog log;
  HostProcess host({L"", true});
  HWND window = host.WaitForWindow();
  CHECK(window != nullptr);
  CHECK_EQ(host.CloseAndWait(window), 0);
  CHECK_MSG(log.Has("rebind console=1 stdout-console=1 stderr-console=1"), log.Dump());
  CHECK_MSG(log.Has("console processes=1"), log.Dump());  // its own
  CHECK_MSG(log.Find("rebind") < log.Find("create "), log.Dump());
}

TEST_CASE(resources) {
  const std::wstring path = ProgramPath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  CHECK(size > 0);
  std::vector<BYTE> block(size);
  CHECK(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  if (fixed) {
    CHECK_EQ(fixed->dwFileVersionMS, MAKELONG(0, 2));
    CHECK_EQ(fixed->dwFileVersionLS, MAKELONG(0, 63));
    CHECK_EQ(fixed->dwProductVersionMS, MAKELONG(0, 2));
    CHECK_EQ(fixed->dwProductVersionLS, MAKELONG(0, 63));
    CHECK_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  }
  WORD* translation = nullptr;
  CHECK(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  CHECK_EQ(length, 4u);
  if (translation) {
    CHECK_EQ(translation[0], 0x0409);
    CHECK_EQ(translation[1], 1252);
  }
  struct Entry {
    const wchar_t* name;
    const wchar_t* value;
  };
  for (const Entry& entry : {Entry{L"FileDescription", L"restaurant"}, Entry{L"InternalName", L"restaurant"},
                             Entry{L"ProductName", L"restaurant"}, Entry{L"OriginalFilename", L"restaurant.exe"},
                             Entry{L"FileVersion", L"2.0.63"}, Entry{L"ProductVersion", L"2.0.63+63"}}) {
    wchar_t* value = nullptr;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + entry.name;
    CHECK_MSG(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length),
              wine_test::Utf8(entry.name));
    if (value) CHECK_EQ_MSG(wine_test::Utf8(value), wine_test::Utf8(entry.value), wine_test::Utf8(entry.name));
  }

  HMODULE program = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  CHECK(program != nullptr);
  if (!program) return;

  // Icon 101: one 256 x 256 image of 32 bits per pixel.
  HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  CHECK(group != nullptr);
  if (group) {
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(program, group)));
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    CHECK_EQ(count, 1);
    const BYTE* entry = dir + 6;
    CHECK_EQ(entry[0], 0);  // 0 stands for 256
    CHECK_EQ(entry[1], 0);
    CHECK_EQ(*reinterpret_cast<const WORD*>(entry + 6), 32);
  }
  HICON icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(101), IMAGE_ICON, 256, 256, 0));
  CHECK(icon != nullptr);
  if (icon) {
    ICONINFO info{};
    CHECK(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    CHECK_EQ(bitmap.bmWidth, 256);
    CHECK_EQ(bitmap.bmHeight, 256);
    CHECK_EQ(bitmap.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }

  // The manifest: the invoking user, per-monitor DPI v2, Windows 10 and 11.
  HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  CHECK(manifest != nullptr);
  if (manifest) {
    const char* text = static_cast<const char*>(LockResource(LoadResource(program, manifest)));
    const std::string xml(text, SizeofResource(program, manifest));
    CHECK(xml.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
    CHECK(xml.find(">PerMonitorV2</dpiAwareness>") != std::string::npos);
    CHECK(xml.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);
  }
  FreeLibrary(program);
}

// The installer's helper (installer/close_program.cpp): finds restaurant.exe running from its
// folder and closes it as its close button does, so the program ends as after a user's close.
long RunHelper(const std::wstring& arguments) {
  const std::wstring helper = wine_test::ProgramFolder() + L"\\..\\installer-tools\\close_program.exe";
  std::wstring command_line = L"\"" + helper + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(helper.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return -2;
  WaitForSingleObject(info.hProcess, 2 * kTimeoutMs);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return static_cast<long>(code);
}

TEST_CASE(installer_helper) {
  wine_test::StandinLog log;
  const std::wstring program = L"\"" + ProgramPath() + L"\"";
  CHECK_EQ(RunHelper(L"find " + program), 0);
  HostProcess host({});
  HWND window = host.WaitForWindow();
  CHECK(window != nullptr);
  if (!window) return;
  CHECK(host.WaitVisible(window));
  CHECK_EQ(RunHelper(L"find " + program), 1);
  // Another program of the same name elsewhere is not this one.
  CHECK_EQ(RunHelper(L"find \"" + wine_test::ProgramFolder() + L"\\data\\restaurant.exe\""), 0);
  CHECK_EQ(RunHelper(L"close " + program + L" 30000"), 0);
  CHECK_EQ(host.WaitExit(), 0);
  CHECK_MSG(log.Matching("destroy").size() == 1u, log.Dump());
  CHECK_EQ(RunHelper(L"find " + program), 0);
  CHECK_EQ(RunHelper(L"find"), 2);
}

int main(int argc, char** argv) { return wine_test::Main(argc, argv); }
