// What the end-to-end tests of the real program need of Windows itself, run under wine next to
// it: find its window, click and type into it as a user would, and close it.
//   window_tool wait <title> <timeout ms>   waits for a visible window; prints its client
//                                           rectangle on screen ("x y width height"), its DPI
//                                           and the whole window's size ("width height")
//   window_tool click <title> <x> <y>       a left click at client coordinates (physical)
//   window_tool key <title> <name>          a key press: enter, escape, tab, or one letter
//   window_tool button <title> <text>       presses the window's button of that text (its "&"
//                                           left out), as a click does
//   window_tool choose <title> <path>       in a file dialog: types the path as the file name
//                                           and opens it
//   window_tool close <title>               asks the window to close (WM_CLOSE)
//   window_tool gone <title> <timeout ms>   waits until no such window exists
//   window_tool record <file> <text>        appends the text as a line to the file: registered
//                                           as the system's handler of a link, it shows what the
//                                           program asked the system to open
//   window_tool taskbar <title>             the visible top-level windows of that window's
//                                           process, one line each ("<class> <1 if it gets a
//                                           taskbar button, else 0>"); 0 when the host's window
//                                           is the only one that gets a button
//   window_tool shell-buttons <file> <n> <timeout ms>
//                                           in a wine virtual desktop, once the host's process
//                                           shows at least n windows: writes to the file the
//                                           class of each window with a button on wine's own
//                                           taskbar (one line each), then "done"
//   window_tool refuse <title>              a stand-in of the program that will not close: a
//                                           window of the host's class that ignores the close
//   window_tool stop <title>                ends that window's process at once
//   window_tool hold <file> <title>         keeps the file open, shared with no writer, behind a
//                                           window of that title (for stop)
// Exit code 0 on success, 1 when the window is not there (in time), 2 for a bad call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct TitleSearch {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TitleSearch*>(param);
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  std::wstring title = text;
  // An installer's page puts its (empty) subtitle after a blank.
  while (!title.empty() && title.back() == L' ') title.pop_back();
  if (title != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

HWND findVisible(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  if (window && IsWindowVisible(window)) return window;
  TitleSearch search{title};
  EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitFor(const wchar_t* title, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (HWND window = findVisible(title)) return window;
    if (GetTickCount64() >= end) return nullptr;
    Sleep(50);
  }
}

UINT dpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  if (HMODULE user = GetModuleHandleW(L"user32.dll"))
    if (auto fn = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow"))))
      return fn(window);
  return 96;
}

void sendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void sendKey(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

WORD keyNamed(const std::wstring& name) {
  if (name == L"enter") return VK_RETURN;
  if (name == L"escape") return VK_ESCAPE;
  if (name == L"tab") return VK_TAB;
  if (name.size() == 1 && iswalnum(name[0])) return static_cast<WORD>(towupper(name[0]));
  return 0;
}

std::wstring textOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  std::wstring out;
  for (const wchar_t* c = text; *c; ++c)
    if (*c != L'&') out += *c;
  return out;
}

struct ChildSearch {
  const wchar_t* className;
  std::wstring text;  // empty: any
  HWND found = nullptr;
};

BOOL CALLBACK findChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (_wcsicmp(name, search->className) != 0 || !IsWindowVisible(child)) return TRUE;
  if (!search->text.empty() && textOf(child) != search->text) return TRUE;
  search->found = child;
  return FALSE;
}

HWND childOf(HWND window, const wchar_t* className, const std::wstring& text) {
  ChildSearch search{className, text};
  EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// As Windows' shell decides it (visible, and either marked as an application window or without
// an owner and not a tool window) or wine's (visible and without an owner, tool window or not).
bool getsTaskbarButton(HWND window) {
  if (!IsWindowVisible(window)) return false;
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  return (ex & WS_EX_APPWINDOW) || !GetWindow(window, GW_OWNER);
}

struct ProcessWindows {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ProcessWindows*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window)) search->found.push_back(window);
  return TRUE;
}

// The host's window is the process's one window of the host's class; a popup of the process
// may carry the same title.
int taskbar(HWND any) {
  ProcessWindows windows{};
  GetWindowThreadProcessId(any, &windows.pid);
  EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
  int buttons = 0;
  bool hostGetsOne = false;
  for (HWND window : windows.found) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    const bool button = getsTaskbarButton(window);
    buttons += button;
    hostGetsOne |= button && wcscmp(name, L"RESTAURANT_HOST_WINDOW") == 0;
    std::printf("%ls %d\n", name, button ? 1 : 0);
  }
  return buttons == 1 && hostGetsOne ? 0 : 1;
}

int shellButtons(const wchar_t* file, int atLeast, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  HWND host = nullptr;
  for (;;) {
    host = FindWindowW(L"RESTAURANT_HOST_WINDOW", nullptr);
    if (host && IsWindowVisible(host)) {
      ProcessWindows windows{};
      GetWindowThreadProcessId(host, &windows.pid);
      EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
      if (static_cast<int>(windows.found.size()) >= atLeast) break;
    }
    if (GetTickCount64() >= end) return 1;
    Sleep(50);
  }
  // The taskbar lays its buttons out when it is told of a window made or gone: one of ours,
  // made and gone, has it lay them out as things stand now.
  HWND probe = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  Sleep(300);
  if (probe) DestroyWindow(probe);
  Sleep(500);
  HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (!tray) return 1;
  FILE* out = _wfopen(file, L"wb");
  if (!out) return 1;
  for (HWND button = GetWindow(tray, GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT)) {
    wchar_t name[128] = {};
    GetClassNameW(button, name, 128);
    // Each window's button is a push button whose id is that window.
    auto* window = reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID));
    if (_wcsicmp(name, L"Button") != 0 || !window || !IsWindowVisible(button)) continue;
    GetClassNameW(window, name, 128);
    std::fprintf(out, "%ls\n", name);
  }
  std::fprintf(out, "done\n");
  std::fclose(out);
  return 0;
}

LRESULT CALLBACK refusingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) return 0;
  if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

int refuse(const wchar_t* title, const wchar_t* className = L"RESTAURANT_HOST_WINDOW") {
  WNDCLASSW wc{};
  wc.lpfnWndProc = refusingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 200,
                                nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  const wchar_t* title = argv[2];
  if (command == L"record") {
    if (argc < 4) return 2;
    FILE* file = _wfopen(argv[2], L"ab");
    if (!file) return 1;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[3], -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, argv[3], -1, text.data(), size, nullptr, nullptr);
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
    return 0;
  }
  if (command == L"wait" || command == L"gone") {
    if (argc < 4) return 2;
    const DWORD timeout = static_cast<DWORD>(wcstoul(argv[3], nullptr, 10));
    if (command == L"gone") {
      const ULONGLONG end = GetTickCount64() + timeout;
      while (FindWindowW(nullptr, title)) {
        if (GetTickCount64() >= end) return 1;
        Sleep(50);
      }
      return 0;
    }
    HWND window = waitFor(title, timeout);
    if (!window) return 1;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer{};
    GetWindowRect(window, &outer);
    std::printf("%ld %ld %ld %ld %u %ld %ld\n", origin.x, origin.y, client.right - client.left,
                client.bottom - client.top, dpiOf(window), outer.right - outer.left, outer.bottom - outer.top);
    return 0;
  }
  if (command == L"refuse") return refuse(title);
  if (command == L"shell-buttons") {
    if (argc < 5) return 2;
    return shellButtons(argv[2], _wtoi(argv[3]), static_cast<DWORD>(wcstoul(argv[4], nullptr, 10)));
  }
  if (command == L"hold") {
    if (argc < 4) return 2;
    HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const int status = refuse(argv[3], L"FileHolder");
    CloseHandle(file);
    return status;
  }
  HWND window = findVisible(title);
  if (!window) return 1;
  if (command == L"taskbar") return taskbar(window);
  if (command == L"stop") {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process) return 1;
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
    return 0;
  }
  if (command == L"click") {
    if (argc < 5) return 2;
    POINT at{static_cast<LONG>(wcstol(argv[3], nullptr, 10)), static_cast<LONG>(wcstol(argv[4], nullptr, 10))};
    ClientToScreen(window, &at);
    SetForegroundWindow(window);
    SetCursorPos(at.x, at.y);
    Sleep(30);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    Sleep(30);
    sendMouse(MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (command == L"key") {
    if (argc < 4) return 2;
    const WORD vk = keyNamed(argv[3]);
    if (!vk) return 2;
    SetForegroundWindow(window);
    sendKey(vk, false);
    Sleep(30);
    sendKey(vk, true);
    return 0;
  }
  if (command == L"button") {
    if (argc < 4) return 2;
    HWND button = childOf(window, L"Button", argv[3]);
    if (!button) return 1;
    PostMessageW(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (command == L"choose") {
    if (argc < 4) return 2;
    HWND name = childOf(window, L"Edit", L"");
    if (!name) return 1;
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
  }
  if (command == L"close") {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  return 2;
}
