// On Windows the host adopts a plain native window of ours (SetParent into its client area,
// then MoveWindow to fill it). The view lives inside it as a native child that Qt knows to
// be embedded, so Qt's geometry, focus and DPI stay right however the host moves it: the
// container only passes its size (in physical pixels) on to the view (in logical ones).
// The process shows one taskbar button, the host's: the view's window is a child from its
// creation, and the top-level windows Qt makes on its own (drop-down lists, menus, tooltips,
// dialogs) are owned by the host's window.
#include "native_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QVariant>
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

// The host's window that a container has been adopted by, if any.
HWND hostOf(HWND container) {
  HWND root = GetAncestor(container, GA_ROOT);
  return root && root != container && (GetWindowLongPtrW(root, GWL_STYLE) & WS_CHILD) == 0 ? root : nullptr;
}

// Qt makes a popup an unowned top-level window (a tool window, which Windows' taskbar leaves
// out but wine's does not), and a window without a parent widget unowned too: each gets the
// host's window as its owner as its native window is made, as the host's own dialogs would.
class HostOwnsTopLevels : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::PlatformSurface ||
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
      return false;
    auto* window = qobject_cast<QWindow*>(object);
    if (!window || window->parent() || window->type() == Qt::ForeignWindow || window->type() == Qt::Desktop)
      return false;
    HWND hwnd = reinterpret_cast<HWND>(window->winId());
    // Children (the view itself) and windows Qt already gave an owner stay as they are.
    if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) || GetWindow(hwnd, GW_OWNER)) return false;
    for (auto it = embeddings().cbegin(); it != embeddings().cend(); ++it) {
      if (HWND host = hostOf(it.key())) {
        SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(host));
        break;
      }
    }
    return false;
  }
};

void ownTopLevelsByTheHost() {
  static HostOwnsTopLevels* filter = [] {
    auto* f = new HostOwnsTopLevels;
    f->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(f);
    return f;
  }();
  (void)filter;
}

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
  // Made a child of the container from the start: a window made top-level first is counted
  // as the program's own by a taskbar that watches creations (wine's), even once a child.
  // (Qt's Windows platform makes a window with this property a child of that handle.)
  const QVariant embeddedIn = QVariant::fromValue(reinterpret_cast<WId>(container));
  view->setProperty("_q_embedded_native_parent_handle", embeddedIn);
  // No frame of its own: Qt would keep room for a title bar inside the container.
  view->setWindowFlags(Qt::FramelessWindowHint);
  view->setAttribute(Qt::WA_NativeWindow);
  if (QWindow* window = view->windowHandle()) window->setProperty("_q_embedded_native_parent_handle", embeddedIn);
  view->winId();
  view->windowHandle()->setParent(embedding.container);
  ownTopLevelsByTheHost();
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
