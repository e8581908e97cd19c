// A top-level Win32 window that owns its native window, scales it to the monitor's DPI,
// follows the user's light or dark theme in its title bar and hosts one child content window
// filling its client area. Subclasses plug in through the virtual hooks.
#pragma once

#include <windows.h>

#include <string>

class Win32Window {
 public:
  struct WindowOrigin {
    int x;
    int y;
  };
  struct WindowSize {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden; false when it cannot be created or OnOpened refuses.
  bool Open(const std::wstring& title, const WindowOrigin& origin, const WindowSize& size);

  // Shows the window in its normal state; true when it was visible before.
  bool ShowNormal();

  // Runs OnClosed, destroys the window and, with no object left, unregisters the class.
  void Close();

  // When set, destroying the window posts the quit message.
  void SetExitOnClose(bool exit_on_close);

  // Makes content the child that fills the client area and has the focus.
  void AttachContent(HWND content);

  HWND GetHandle() const { return window_handle_; }
  HWND GetContent() const { return child_content_; }

  RECT ClientArea() const;

  // Sets the title bar's dark mode from the user's "AppsUseLightTheme".
  static void ApplySystemTheme(HWND window);

  // The class name, the same for registering, creating and unregistering.
  static const wchar_t* ClassName();

  // The window's rectangle as wanted where it fits in the work area; else no larger than the
  // work area and moved into it.
  static RECT FitToWorkArea(const RECT& wanted, const RECT& work_area);

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                                LPARAM const lparam) noexcept;
  virtual bool OnOpened();
  virtual void OnClosed();

 private:
  friend class WindowClassHolder;

  static LRESULT CALLBACK ClassWindowProc(HWND const window, UINT const message,
                                          WPARAM const wparam, LPARAM const lparam) noexcept;
  static Win32Window* FromHandle(HWND window) noexcept;

  bool exit_on_close_ = false;
  HWND window_handle_ = nullptr;
  HWND child_content_ = nullptr;
};
