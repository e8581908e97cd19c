// On Windows the host adopts a plain native window of ours (SetParent into its client area,
// then MoveWindow to fill it). The view lives inside it as a native child that Qt knows to
// be embedded, so Qt's geometry, focus and DPI stay right however the host moves it: the
// container only passes its size (in physical pixels) on to the view (in logical ones).
#include "native_view.h"

#include <QHash>
#include <QPointer>
#include <QWindow>

#include <windows.h>

namespace native_view {

namespace {

constexpr wchar_t kContainerClass[] = L"EngineViewContainer";

struct Embedding {
  QPointer<QWidget> view;
  QWindow* container = nullptr;  // Qt's handle on the container, the view's parent
};

// Every container's embedding; only the loop's thread touches them.
QHash<HWND, Embedding>& embeddings() {
  static QHash<HWND, Embedding> all;
  return all;
}

QWidget* viewOf(HWND container) { return embeddings().value(container).view; }

void fit(HWND container, int width, int height) {
  QWidget* view = viewOf(container);
  if (!view || width <= 0 || height <= 0) return;
  const qreal ratio = view->windowHandle() ? view->windowHandle()->devicePixelRatio() : 1.0;
  view->setGeometry(0, 0, qMax(1, qRound(width / ratio)), qMax(1, qRound(height / ratio)));
}

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      fit(window, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_SETFOCUS:
      if (QWidget* view = viewOf(window)) SetFocus(reinterpret_cast<HWND>(view->winId()));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the view covers it all
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void registerClass() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = containerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kContainerClass;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

// Where containers wait, hidden, until a host adopts them: a child window needs a parent.
HWND parking() {
  static HWND window = [] {
    registerClass();
    return CreateWindowExW(0, kContainerClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }();
  return window;
}

}  // namespace

// The effective DPI of a monitor (per-monitor aware hosts), or of the screen when the system
// has no per-monitor DPI. Asked before any view exists: the system knows it without Qt.
unsigned monitorDpi(void* monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
    auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    const bool answered = getDpi && monitor && SUCCEEDED(getDpi(static_cast<HMONITOR>(monitor), kEffectiveDpi, &x, &y)) && x > 0;
    FreeLibrary(shcore);
    if (answered) return x;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : 96u;
}

void* prepare(QWidget* view, int width, int height) {
  HWND container = CreateWindowExW(0, kContainerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   qMax(1, width), qMax(1, height), parking(), nullptr, GetModuleHandleW(nullptr),
                                   nullptr);
  if (!container) return nullptr;
  Embedding& embedding = embeddings()[container];
  embedding.view = view;
  embedding.container = QWindow::fromWinId(reinterpret_cast<WId>(container));
  // No frame of its own: Qt would keep room for a title bar inside the container.
  view->setWindowFlags(Qt::FramelessWindowHint);
  view->setAttribute(Qt::WA_NativeWindow);
  view->winId();
  view->windowHandle()->setParent(embedding.container);
  fit(container, width, height);
  view->show();
  return container;
}

// Not exposed: inside a host window that is still hidden, or covered.
bool isOnScreen(QWidget* view) {
  return view->isVisible() && view->windowHandle() && view->windowHandle()->isExposed();
}

void release(void* handle) {
  HWND container = static_cast<HWND>(handle);
  if (!container) return;
  const Embedding embedding = embeddings().take(container);
  delete embedding.container;
  if (IsWindow(container)) DestroyWindow(container);
}

}  // namespace native_view
