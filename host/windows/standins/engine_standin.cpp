// Stand-in of the engine's embedding library for the tests under wine. It plays every role
// the host relies on and writes what it was asked to the STANDIN_LOG file.
//
// Settings (environment):
//   ENGINE_STANDIN_DPI             the DPI every monitor answers (else the system's)
//   ENGINE_STANDIN_REFUSE_VIEW=1   the controller gets an engine but no view
//   ENGINE_STANDIN_NO_ENGINE=1     no controller at all
//   ENGINE_STANDIN_HANDLED_MESSAGE the one message the hook reports handled (0x8042), result 0x4242
//   ENGINE_STANDIN_FRAME_DELAY_MS  how long a forced redraw takes to give a frame (10)
#include <windows.h>
#include <objbase.h>
#include <io.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_api.h"
#include "standin_engine.h"
#include "standin_log.h"

// Keeps the name it was requested under, so that a plugin's log line can show which registrar it
// received.
struct EnginePluginRegistrarState {
  std::string name;
};

// Holds at most one pending frame callback. The registrars are held by pointer, so the addresses
// given to plugins stay valid while the vector grows.
struct EngineState {
  EngineFrameCallback frame_callback = nullptr;
  void* frame_user_data = nullptr;
  std::vector<std::unique_ptr<EnginePluginRegistrarState>> registrars;
};

// Both windows belong to the controller. Once the host has adopted the view, the holder is no
// longer its parent, so each needs destroying by itself.
struct EngineViewState {
  HWND holder = nullptr;  // hidden parent until the host adopts the view
  HWND window = nullptr;
};

// Engine and view are members, so the references handed to the host point into this object and end
// with it.
struct EngineViewControllerState {
  EngineState engine;
  EngineViewState view;
  bool has_view = false;
};

namespace {

constexpr wchar_t kViewClass[] = L"EngineStandinView";
constexpr UINT_PTR kFrameTimer = 1;
constexpr LRESULT kHandledResult = 0x4242;

// Finds the module by the address of a function inside it, because a null module name would give
// the program instead of this library. The reference count is left alone, so there is nothing to
// free.
HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The folder of the running program, not of this library, without a trailing separator:
// "C:\app\restaurant.exe" gives "C:\app".
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  const size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

// Relative paths are taken from the program's folder, never the working directory.
std::wstring Resolve(const wchar_t* path) {
  if (!path) return std::wstring();
  std::wstring p(path);
  // A colon in second place or a leading separator counts as absolute. "data\app.so" has neither
  // and gets the program's folder in front.
  const bool absolute = (p.size() > 1 && p[1] == L':') || (!p.empty() && (p[0] == L'\\' || p[0] == L'/'));
  return absolute ? p : ProgramFolder() + L"\\" + p;
}

// Processes sharing this process's console; 0 without a console.
unsigned long ConsoleProcesses() {
  DWORD list[16];
  // With more than 16 processes the call fills nothing in but still returns their number, so the
  // count stays right.
  return GetConsoleProcessList(list, 16);
}

// Tests the stream by really writing to it, so a successful check leaves a line on the console.
bool IsConsoleHandle(FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return false;
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1 || handle == 0) return false;
  // Only a console takes WriteConsoleW; CONOUT$ opened for writing alone refuses GetConsoleMode.
  static const wchar_t kLine[] = L"engine: output on the console\n";
  DWORD written = 0;
  return GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_CHAR &&
         WriteConsoleW(reinterpret_cast<HANDLE>(handle), kLine, static_cast<DWORD>(wcslen(kLine)), &written, nullptr) &&
         written == wcslen(kLine);
}

// Awareness of the calling thread: 0 unaware, 1 system, 2 per monitor. The functions are looked up
// at run time because older systems lack them; -2 then keeps that case apart from the system's own
// invalid value, -1.
int DpiAwareness() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using GetAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  auto get_context = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto get_awareness = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (!get_context || !get_awareness) return -2;
  return static_cast<int>(get_awareness(get_context()));
}

// Delivers one frame: logs the root window's visibility, runs the pending callback and logs the
// visibility again. The two lines let a test see that the window was hidden before the callback
// and shown by it.
void Frame(EngineViewControllerState* controller) {
  HWND root = GetAncestor(controller->view.window, GA_ROOT);
  EngineFrameCallback callback = controller->engine.frame_callback;
  // Copied out first, so that a callback may ask for the next frame without having its request
  // wiped when it returns.
  void* user_data = controller->engine.frame_user_data;
  // One-shot: cleared before it runs.
  controller->engine.frame_callback = nullptr;
  controller->engine.frame_user_data = nullptr;
  standin::Log("frame callback=%d visible=%d", callback != nullptr, IsWindowVisible(root) ? 1 : 0);
  if (!callback) return;
  callback(user_data);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(root, &placement);
  standin::Log("frame callback done visible=%d showcmd=%u", IsWindowVisible(root) ? 1 : 0,
               placement.showCmd);
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for messages sent while the window is being created, since the pointer is stored only
  // afterwards.
  auto* controller = reinterpret_cast<EngineViewControllerState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(RGB(0xF9, 0xA8, 0x25));
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      standin::Log("view focus");
      return 0;
    case WM_TIMER:
      if (wparam == kFrameTimer && controller) {
        // A window timer repeats until killed, and one redraw must give one frame.
        KillTimer(window, kFrameTimer);
        Frame(controller);
        return 0;
      }
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Limits the log to the messages the tests look at. The configured message is included, so its
// offer is logged even when it is not in the list.
bool ShouldLogMessage(UINT message, UINT handled) {
  switch (message) {
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_FONTCHANGE:
    case WM_DPICHANGED:
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      return true;
  }
  return message == handled;
}

}  // namespace

extern "C" {

ENGINE_API unsigned EngineGetDpiForMonitor(void* monitor) {
  unsigned dpi = static_cast<unsigned>(standin::SettingNumber(L"ENGINE_STANDIN_DPI", 0));
  // An unset variable and an explicit 0 both lead to the system's DPI. The monitor is only logged
  // and does not affect the answer.
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
  }
  standin::Log("dpi monitor=%p dpi=%u", monitor, dpi);
  return dpi;
}

// Redirects nothing itself: it records whether stdout and stderr already reach a console at the
// moment of the call.
ENGINE_API void EngineRebindOutputStreams(void) {
  standin::Log("rebind console=%d stdout-console=%d stderr-console=%d", ConsoleProcesses() > 0,
               IsConsoleHandle(stdout), IsConsoleHandle(stderr));
}

ENGINE_API EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                              const EngineProject* project) {
  standin::Log("create width=%d height=%d", width, height);
  // An empty entry point is logged as a pair of quotes and a null one as (null), so the two can be
  // told apart.
  standin::Log("project assets=%s icu=%s logic=%s entry=%s%s%s",
               standin::Utf8(project->assets_path).c_str(), standin::Utf8(project->icu_data_path).c_str(),
               standin::Utf8(project->logic_library_path).c_str(), project->entry_point ? "\"" : "",
               project->entry_point ? project->entry_point : "(null)", project->entry_point ? "\"" : "");
  standin::Log("args count=%d argv=%s", project->entry_point_argc,
               project->entry_point_argv ? "list" : "null");
  for (int i = 0; i < project->entry_point_argc && project->entry_point_argv; ++i) {
    // Hex keeps the exact bytes: an empty argument shows as nothing after "hex=", and "ñ" as c3b1.
    standin::Log("arg %d hex=%s", i, standin::Hex(project->entry_point_argv[i]).c_str());
  }
  standin::Log("resolved logic=%s", standin::Utf8(Resolve(project->logic_library_path).c_str()).c_str());

  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  // The call fails when COM is not initialised on this thread, which is logged as "none".
  if (SUCCEEDED(CoGetApartmentType(&type, &qualifier)))
    standin::Log("apartment=%s", type == APTTYPE_STA || type == APTTYPE_MAINSTA ? "sta" : "other");
  else
    standin::Log("apartment=none");
  standin::Log("console processes=%lu", ConsoleProcesses());
  standin::Log("dpi-awareness=%d", DpiAwareness());

  // Checked after the project has been logged, so a refused start still leaves a record of what
  // was asked.
  if (standin::SettingNumber(L"ENGINE_STANDIN_NO_ENGINE", 0)) {
    standin::Log("no engine");
    return nullptr;
  }
  auto* controller = new EngineViewControllerState();
  if (standin::SettingNumber(L"ENGINE_STANDIN_REFUSE_VIEW", 0)) {
    standin::Log("refuse view");
    // The controller is not null here, but has_view stays false, so the host gets an engine and a
    // null view.
    return controller;
  }

  HINSTANCE module = ThisModule();
  WNDCLASSW view_class{};
  // A class can be registered only once per module, so a further controller reuses the existing
  // one.
  if (!GetClassInfoW(module, kViewClass, &view_class)) {
    view_class.lpfnWndProc = ViewProc;
    view_class.hInstance = module;
    view_class.lpszClassName = kViewClass;
    view_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&view_class);
  }
  // The holder is created without WS_VISIBLE, so the view inside it stays off the screen despite
  // its own visible style.
  controller->view.holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr,
                                            nullptr, module, nullptr);
  controller->view.window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                            controller->view.holder, nullptr, module, nullptr);
  // From here on the window procedure can find the controller, which the frame timer needs.
  SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
  controller->has_view = controller->view.window != nullptr;
  standin::Log("view window=%p", controller->view.window);
  return controller;
}

ENGINE_API void EngineViewControllerDestroy(EngineViewControllerRef controller) {
  if (!controller) return;
  standin::Log("destroy");
  // The windows go before the controller because the view's procedure holds a pointer to it.
  // Destroying the view also ends a pending frame timer, so no frame can reach freed memory.
  if (controller->view.window) DestroyWindow(controller->view.window);
  if (controller->view.holder) DestroyWindow(controller->view.holder);
  delete controller;
}

ENGINE_API EngineRef EngineViewControllerGetEngine(EngineViewControllerRef controller) {
  return controller ? &controller->engine : nullptr;
}

ENGINE_API EngineViewRef EngineViewControllerGetView(EngineViewControllerRef controller) {
  return controller && controller->has_view ? &controller->view : nullptr;
}

ENGINE_API void EngineViewControllerForceRedraw(EngineViewControllerRef controller) {
  standin::Log("redraw");
  if (!controller || !controller->view.window) return;
  const long delay = standin::SettingNumber(L"ENGINE_STANDIN_FRAME_DELAY_MS", 10);
  // The frame comes later, through the caller's message loop, and not within this call. Asking
  // again before the timer fires restarts the same timer, so the two requests give one frame.
  SetTimer(controller->view.window, kFrameTimer, static_cast<UINT>(delay), nullptr);
}

ENGINE_API bool EngineViewControllerHandleTopLevelMessage(EngineViewControllerRef controller, void* window,
                                                          unsigned message, uintptr_t wparam,
                                                          intptr_t lparam, intptr_t* result) {
  // Read anew for each message. With the setting at 5, WM_SIZE is reported as handled and the
  // host's own resizing is skipped.
  const UINT handled = static_cast<UINT>(standin::SettingNumber(L"ENGINE_STANDIN_HANDLED_MESSAGE", 0x8042));
  if (ShouldLogMessage(message, handled)) standin::Log("hook message=0x%x", message);
  // The result is left unwritten for a message that is not handled, so the caller may use it only
  // after true.
  if (message != handled) return false;
  *result = kHandledResult;
  standin::Log("hook handled message=0x%x", message);
  return true;
}

ENGINE_API void* EngineViewGetNativeWindow(EngineViewRef view) { return view ? view->window : nullptr; }

// Replaces any callback still waiting. It must be set before the frame timer fires, or that frame
// finds nothing to run.
ENGINE_API void EngineSetNextFrameCallback(EngineRef engine, EngineFrameCallback callback, void* user_data) {
  standin::Log("frame-callback set");
  engine->frame_callback = callback;
  engine->frame_user_data = user_data;
}

ENGINE_API void EngineReloadSystemFonts(EngineRef engine) { standin::Log("reload-fonts"); }

ENGINE_API EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef engine, const char* plugin_name) {
  standin::Log("registrar name=%s", plugin_name ? plugin_name : "(null)");
  // Each call adds a new registrar, even for a name already used, and the engine state owns it.
  // The engine must not be null.
  engine->registrars.push_back(std::make_unique<EnginePluginRegistrarState>());
  engine->registrars.back()->name = plugin_name ? plugin_name : "";
  return engine->registrars.back().get();
}

ENGINE_API void EngineStandinRecordPlugin(EnginePluginRegistrarRef registrar, const char* function) {
  standin::Log("plugin %s registrar=%s", function, registrar ? registrar->name.c_str() : "(null)");
}

}  // extern "C"
