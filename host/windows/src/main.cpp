// restaurant.exe: opens the main window with the engine running the logic, then runs the
// message loop until the window goes.
#include <windows.h>
#include <objbase.h>

#include "engine_project.h"
#include "engine_window.h"
#include "utils.h"

int APIENTRY wWinMain(_In_ HINSTANCE instance, _In_opt_ HINSTANCE prev, _In_ wchar_t* command_line,
                      _In_ int show_command) {
  // A console of our own only under a debugger; from a console window, share that one.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    AttachDebugConsole();
  }

  // Plugins may use COM, which wants a single-threaded apartment on the UI thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  host::EngineProject project(L"data");
  project.set_entry_point_arguments(CollectCommandLineArgs());

  EngineWindow window(project);
  const Win32Window::WindowOrigin origin{10, 10};
  const Win32Window::WindowSize size{1280, 720};
  if (!window.Open(L"restaurant", origin, size)) {
    return EXIT_FAILURE;
  }
  window.SetExitOnClose(true);

  ::MSG msg;
  BOOL status;
  while ((status = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    // -1 is an error, not a message: stop instead of spinning on it.
    if (status == -1) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }

  ::CoUninitialize();
  return status == -1 ? EXIT_FAILURE : EXIT_SUCCESS;
}
