#include "win32_window.h"

#include <dwmapi.h>

#include <algorithm>

#include "engine/engine_api.h"

#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace {

constexpr const wchar_t kWindowClassName[] = L"RESTAURANT_HOST_WINDOW";
constexpr int kIconResourceId = 101;

constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

// Live Win32Window objects; only the message-loop thread touches it.
int openWindowCount = 0;

int Scale(int logical, double scale) { return static_cast<int>(logical * scale); }

// Older systems lack per-monitor non-client scaling; skip it silently there.
void EnableNonClientDpiScalingIfOffered(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  FreeLibrary(user32);
}

}  // namespace

// Registers the window class on first use and keeps it for the life of the process.
class WindowClassHolder {
 public:
  static WindowClassHolder& Instance() {
    static WindowClassHolder holder;
    return holder;
  }

  const wchar_t* GetWindowClass() {
    if (!class_registered_) {
      WNDCLASSW window_class{};
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.lpszClassName = kWindowClassName;
      window_class.style = CS_HREDRAW | CS_VREDRAW;
      window_class.cbClsExtra = 0;
      window_class.cbWndExtra = 0;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResourceId));
      window_class.hbrBackground = nullptr;
      window_class.lpszMenuName = nullptr;
      window_class.lpfnWndProc = Win32Window::ClassWindowProc;
      RegisterClassW(&window_class);
      // A failed registration shows up as a failed window creation.
      class_registered_ = true;
    }
    return kWindowClassName;
  }

  void UnregisterWindowClass() {
    UnregisterClassW(kWindowClassName, nullptr);
    class_registered_ = false;
  }

 private:
  WindowClassHolder() = default;
  bool class_registered_ = false;
};

Win32Window::Win32Window() { ++openWindowCount; }

Win32Window::~Win32Window() {
  --openWindowCount;
  Close();
}

const wchar_t* Win32Window::ClassName() { return kWindowClassName; }

bool Win32Window::Open(const std::wstring& title, const WindowOrigin& origin,
                       const WindowSize& size) {
  Close();

  const wchar_t* window_class = WindowClassHolder::Instance().GetWindowClass();

  // The monitor is chosen by the origin as given, before any scaling.
  const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
  const UINT dpi = EngineGetDpiForMonitor(monitor);
  const double scale_factor = dpi / 96.0;

  const int x = Scale(origin.x, scale_factor);
  const int y = Scale(origin.y, scale_factor);
  RECT frame{x, y, x + Scale(size.width, scale_factor), y + Scale(size.height, scale_factor)};
  // At 150 % on a 1920 x 1080 screen the scaled window is larger than the screen: its close
  // button and the page's bottom would be out of reach.
  MONITORINFO monitor_info{};
  monitor_info.cbSize = sizeof(monitor_info);
  if (GetMonitorInfoW(monitor, &monitor_info)) frame = FitToWorkArea(frame, monitor_info.rcWork);

  HWND window = CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, frame.left,
                                frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window) {
    // WM_NCCREATE may have stored the handle of the window that was then refused.
    window_handle_ = nullptr;
    return false;
  }

  ApplySystemTheme(window);
  return OnOpened();
}

RECT Win32Window::FitToWorkArea(const RECT& wanted, const RECT& work_area) {
  const LONG width = std::min(wanted.right - wanted.left, work_area.right - work_area.left);
  const LONG height = std::min(wanted.bottom - wanted.top, work_area.bottom - work_area.top);
  const LONG left = std::max(work_area.left, std::min(wanted.left, work_area.right - width));
  const LONG top = std::max(work_area.top, std::min(wanted.top, work_area.bottom - height));
  return RECT{left, top, left + width, top + height};
}

bool Win32Window::ShowNormal() { return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0; }

void Win32Window::Close() {
  OnClosed();
  // The content goes with the window (a child is destroyed with its parent, and OnClosed may
  // already have destroyed it): a later Open must not size or focus a stale handle.
  child_content_ = nullptr;
  if (window_handle_) {
    DestroyWindow(window_handle_);
    window_handle_ = nullptr;
  }
  if (openWindowCount == 0) WindowClassHolder::Instance().UnregisterWindowClass();
}

void Win32Window::SetExitOnClose(bool exit_on_close) { exit_on_close_ = exit_on_close; }

void Win32Window::AttachContent(HWND content) {
  child_content_ = content;
  SetParent(content, window_handle_);
  const RECT frame = ClientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
             TRUE);
  SetFocus(child_content_);
}

RECT Win32Window::ClientArea() const {
  RECT frame{};
  GetClientRect(window_handle_, &frame);
  return frame;
}

void Win32Window::ApplySystemTheme(HWND window) {
  DWORD light_mode = 0;
  DWORD light_mode_size = sizeof(light_mode);
  const LSTATUS result = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue,
                                      RRF_RT_REG_DWORD, nullptr, &light_mode, &light_mode_size);
  if (result != ERROR_SUCCESS) return;  // keep the system's default title bar
  const BOOL enable_dark_mode = light_mode == 0;
  DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &enable_dark_mode,
                        sizeof(enable_dark_mode));
}

bool Win32Window::OnOpened() { return true; }

void Win32Window::OnClosed() {}

LRESULT CALLBACK Win32Window::ClassWindowProc(HWND const window, UINT const message,
                                              WPARAM const wparam, LPARAM const lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* create_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* that = static_cast<Win32Window*>(create_struct->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
    EnableNonClientDpiScalingIfOffered(window);
    that->window_handle_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (Win32Window* that = FromHandle(window)) return that->HandleMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::FromHandle(HWND window) noexcept {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::HandleMessage(HWND hwnd, UINT const message, WPARAM const wparam,
                                   LPARAM const lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      window_handle_ = nullptr;
      Close();
      if (exit_on_close_) PostQuitMessage(0);
      return 0;

    case WM_DPICHANGED: {
      auto* suggested = reinterpret_cast<RECT*>(lparam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SIZE: {
      const RECT rect = ClientArea();
      if (child_content_) {
        MoveWindow(child_content_, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, TRUE);
      }
      return 0;
    }

    case WM_ACTIVATE:
      if (child_content_) SetFocus(child_content_);
      return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplySystemTheme(hwnd);
      return 0;
  }
  // The handle passed in, not the member: after WM_DESTROY the member is already cleared
  // while WM_NCDESTROY still needs its default processing.
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
