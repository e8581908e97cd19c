// Win32Window with real windows: DPI scaling, theme, child content, messages, class lifetime.
#include <windows.h>

#include "utils.h"
#include "win32_window.h"
#include "wine_test.h"

#ifndef WM_DWMCOLORIZATIONCOLORCHANGED
// Fallback for SDK headers that leave the message undefined; the theme case sends it by hand.
#define WM_DWMCOLORIZATIONCOLORCHANGED 0x0320
#endif

// Prints the origin and then the size, not the right and bottom edges: {10, 10, 1290, 730} reads
// "(10,10 1280x720)".
std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
         "x" + std::to_string(r.bottom - r.top) + ")";
}

// Found by argument lookup from the harness, so outside any namespace.
bool operator==(const RECT& a, const RECT& b) {
  // RECT is a plain C struct without an equality operator, so the four edges are compared one by
  // one.
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const RECT& r) { return out << RectText(r); }

namespace {

constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Counts the hooks and lets a case make creation fail.
class ProbeWindow : public Win32Window {
 public:
  int opened = 0;
  int closed = 0;
  // Makes WM_CREATE fail, so that CreateWindowExW returns null and no window is left.
  bool refuse_create = false;
  // Fails one step later than refuse_create: the window exists by then and OnOpened reports false.
  bool refuse_open = false;

 protected:
  bool OnOpened() override {
    // Counted before the refusal is looked at, so a refused opening still raises the count.
    // open_failure relies on this to tell its two failures apart.
    ++opened;
    return refuse_open ? false : Win32Window::OnOpened();
  }
  void OnClosed() override { ++closed; }
  LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                        LPARAM const lparam) noexcept override {
    // Returning -1 from WM_CREATE tells the system to destroy the window being created. The base
    // handler does not see the message in that case.
    if (message == WM_CREATE && refuse_create) return -1;
    return Win32Window::HandleMessage(window, message, wparam, lparam);
  }
};

// In screen coordinates, frame included. The rectangle starts zeroed, so a failed call gives an
// empty one instead of stray values.
RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// The child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
  RECT r = WindowRect(child);
  // A RECT is laid out as two POINTs, hence the cast and the count of 2. With the parent's client
  // origin at screen (20, 50), a child at (20, 50)-(320, 250) becomes (0, 0)-(300, 200). GA_PARENT
  // asks for the real parent, where GetParent could return an owner.
  MapWindowPoints(HWND_DESKTOP, GetAncestor(child, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A plain child window that stands for the engine's view, under a hidden holder of its own
// until it is adopted.
HWND MakeContent() {
  // The class is registered on the first call and kept for the rest of the process; registering
  // the same name twice would fail.
  static bool registered = false;
  if (!registered) {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"TestContent";
    RegisterClassW(&c);
    registered = true;
  }
  // A WS_CHILD window cannot be created without a parent, so this popup serves as one. It lacks
  // WS_VISIBLE and therefore keeps the child off the screen too.
  HWND holder = CreateWindowExW(0, L"TestContent", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // WS_VISIBLE is set from the start, but the child appears only when its ancestors are visible.
  // Once it is moved under a shown window it needs no ShowWindow of its own.
  return CreateWindowExW(0, L"TestContent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, holder, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

bool ClassRegistered() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  // The lookup needs cbSize filled in and returns zero when this module has no class of that name.
  return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::ClassName(), &info) != 0;
}

bool QuitPosted(WPARAM* code) {
  MSG msg;
  // The filter admits WM_QUIT alone, so other posted messages stay queued. PM_REMOVE consumes the
  // one found: a second call returns false unless another quit was posted. When there is none,
  // *code is left as it was.
  if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  *code = msg.wParam;
  return true;
}

// Takes the registry type and raw bytes so that a case can also store a value of the wrong type.
// The size is in bytes and, for REG_SZ, includes the terminating null. A missing key is created.
void SetTheme(DWORD type, const void* data, DWORD size) {
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  RegSetValueExW(key, L"AppsUseLightTheme", 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

void SetThemeDword(DWORD value) { SetTheme(REG_DWORD, &value, sizeof(value)); }

// Deletes the value and leaves the key in place. A key or value that is already absent is not an
// error.
void RemoveTheme() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kThemeKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
  }
}

// Origin and size are given for 96 dpi; Open scales both by dpi / 96, as dpi_table checks.
const Win32Window::WindowOrigin kOrigin{10, 10};
const Win32Window::WindowSize kSize{1280, 720};

}  // namespace

TEST_CASE(dpi_table) {
  wine_test::StandinLog log;
  struct Row {
    const wchar_t* dpi;
    RECT expected;
  };
  // At 144 dpi the factor is 1.5, so origin 10 becomes 15 and 1280 x 720 becomes 1920 x 1080. The
  // rows hold only on a screen whose work area contains the largest rectangle, (17, 17) to (2257,
  // 1277); on a smaller one the window would be fitted to the work area instead.
  const Row rows[] = {
      {L"96", {10, 10, 10 + 1280, 10 + 720}},
      {L"120", {12, 12, 12 + 1600, 12 + 900}},
      {L"144", {15, 15, 15 + 1920, 15 + 1080}},
      {L"168", {17, 17, 17 + 2240, 17 + 1260}},  // 17.5 truncated
  };
  const HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
  for (const Row& row : rows) {
    // Must be set before Open, because the rectangle under test is the one the window is created
    // with.
    SetEnvironmentVariableW(L"ENGINE_STANDIN_DPI", row.dpi);
    log.Clear();
    ProbeWindow window;
    CHECK(window.Open(L"dpi", kOrigin, kSize));
    CHECK_EQ_MSG(WindowRect(window.GetHandle()), row.expected, wine_test::Utf8(row.dpi) + " dpi");
    // The monitor nearest the origin as given, unscaled.
    CHECK_EQ_MSG(log.Matching("dpi ").size(), 1u, log.Dump());
    CHECK_EQ(log.Find("dpi monitor=" + wine_test::Pointer(monitor) + " dpi=" + wine_test::Utf8(row.dpi)), 0);
  }
  // A null value deletes the variable, so the override does not reach the cases that run later.
  SetEnvironmentVariableW(L"ENGINE_STANDIN_DPI", nullptr);
}

TEST_CASE(theme) {
  wine_test::StandinLog log;
  struct Row {
    const char* name;
    std::function<void()> set;
    const char* expected;  // the dwm line, or nullptr for none
  };
  // Both this and the text below hold zero, which as a DWORD would mean dark. Expecting no dwm
  // line for them shows that the value's type is checked, not just its content.
  const DWORD64 qword = 0;
  const wchar_t text[] = L"0";
  // The logged value is the inverse of the registry's: 0 gives 1, while 1 and any other number,
  // such as 7, give 0. An absent value or one of another type leaves the attribute unset.
  const Row rows[] = {
      {"absent", [] { RemoveTheme(); }, nullptr},
      {"light 1", [] { SetThemeDword(1); }, "dwm attribute=20 value=0 size=4"},
      {"dark 0", [] { SetThemeDword(0); }, "dwm attribute=20 value=1 size=4"},
      {"other 7", [] { SetThemeDword(7); }, "dwm attribute=20 value=0 size=4"},
      {"text", [&] { SetTheme(REG_SZ, text, sizeof(text)); }, nullptr},
      {"qword", [&] { SetTheme(REG_QWORD, &qword, sizeof(qword)); }, nullptr},
  };
  for (const Row& row : rows) {
    row.set();
    log.Clear();
    ProbeWindow window;
    CHECK(window.Open(L"theme", kOrigin, kSize));
    const auto lines = log.Matching("dwm ");
    if (row.expected) {
      CHECK_EQ_MSG(lines.size(), 1u, row.name);
      // rfind with position 0 tests for a prefix, so whatever follows the window handle in the
      // line is ignored. The emptiness test comes first to keep lines[0] from being read when
      // nothing was logged.
      CHECK_MSG(!lines.empty() && lines[0].rfind(std::string(row.expected) + " window=" +
                                                 wine_test::Pointer(window.GetHandle()), 0) == 0,
                std::string(row.name) + "\n" + log.Dump());
    } else {
      CHECK_MSG(lines.empty(), std::string(row.name) + "\n" + log.Dump());
    }
  }

  // A change while open is picked up with the colorisation message.
  SetThemeDword(1);
  log.Clear();
  ProbeWindow window;
  CHECK(window.Open(L"theme", kOrigin, kSize));
  SetThemeDword(0);
  // SendMessageW returns after the handler has run, so the second dwm line is already in the log
  // when it is read below.
  CHECK_EQ(SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
  const auto lines = log.Matching("dwm ");
  CHECK_EQ_MSG(lines.size(), 2u, log.Dump());
  if (lines.size() == 2) {
    CHECK(lines[0].rfind("dwm attribute=20 value=0", 0) == 0);
    CHECK(lines[1].rfind("dwm attribute=20 value=1", 0) == 0);
  }
  RemoveTheme();
}

TEST_CASE(open_failure) {
  wine_test::StandinLog log;
  SetThemeDword(0);  // so a theme applied by mistake would show in the log
  ProbeWindow window;
  // First failure: creation itself fails, so OnOpened is not reached, no handle is kept and no
  // theme is applied.
  window.refuse_create = true;
  CHECK(!window.Open(L"fails", kOrigin, kSize));
  CHECK_EQ(window.opened, 0);
  CHECK(window.GetHandle() == nullptr);
  CHECK_MSG(log.Matching("dwm ").empty(), log.Dump());

  ProbeWindow refusing;
  // Second failure: the window is created and the hook runs once, but its false result must still
  // make Open fail.
  refusing.refuse_open = true;
  CHECK(!refusing.Open(L"refuses", kOrigin, kSize));
  CHECK_EQ(refusing.opened, 1);
  RemoveTheme();
}

// Where the scaled window fits its monitor's work area it stays as scaled; else it is no
// larger than the work area and lies inside it.
TEST_CASE(fit_to_work_area) {
  struct Row {
    const char* what;
    RECT wanted;
    RECT work;
    RECT expected;
  };
  const RECT full_hd{0, 0, 1920, 1080};
  const RECT full_hd_with_taskbar{0, 0, 1920, 1040};
  // The size is cut to the work area first, then the window is moved inside. (15, 15)-(1935, 1095)
  // is exactly 1920 x 1080, so on the full screen it only moves to (0, 0); with 1040 rows
  // available it also loses 40 in height. Below a taskbar at the top, top goes from 10 to 40 and
  // the height of 720 is kept, giving bottom 760.
  const Row rows[] = {
      {"96 dpi on 1920x1080", {10, 10, 1290, 730}, full_hd, {10, 10, 1290, 730}},
      {"120 dpi on 1920x1080", {12, 12, 1612, 912}, full_hd, {12, 12, 1612, 912}},
      {"144 dpi on 1920x1080: moved to the corner", {15, 15, 1935, 1095}, full_hd, {0, 0, 1920, 1080}},
      {"144 dpi over a taskbar: shorter", {15, 15, 1935, 1095}, full_hd_with_taskbar, {0, 0, 1920, 1040}},
      {"168 dpi on 1920x1080: the work area", {17, 17, 2257, 1277}, full_hd, {0, 0, 1920, 1080}},
      {"168 dpi on 3840x2160", {17, 17, 2257, 1277}, {0, 0, 3840, 2160}, {17, 17, 2257, 1277}},
      {"a taskbar at the top", {10, 10, 1290, 730}, {0, 40, 1920, 1080}, {10, 40, 1290, 760}},
      {"a monitor to the right", {10, 10, 1290, 730}, {1920, 0, 3200, 1024}, {1920, 10, 3200, 730}},
  };
  for (const Row& row : rows)
    CHECK_EQ_MSG(Win32Window::FitToWorkArea(row.wanted, row.work), row.expected, row.what);
}

// A window that its DPI makes larger than the screen opens on the monitor's work area.
TEST_CASE(larger_than_the_screen) {
  const HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  CHECK(GetMonitorInfoW(monitor, &info));
  // 500 % makes 6400 x 3600 out of 1280 x 720: larger than the tests' screen.
  SetEnvironmentVariableW(L"ENGINE_STANDIN_DPI", L"480");
  ProbeWindow window;
  CHECK(window.Open(L"too large", kOrigin, kSize));
  // The origin has to give way as well as the size: scaled by 5 it would be (50, 50), yet the
  // window must start at the work area's own corner.
  CHECK_EQ(WindowRect(window.GetHandle()), info.rcWork);
  SetEnvironmentVariableW(L"ENGINE_STANDIN_DPI", nullptr);
}

TEST_CASE(class_and_window) {
  ProbeWindow window;
  CHECK(window.Open(L"restaurant", kOrigin, kSize));
  HWND hwnd = window.GetHandle();
  CHECK(hwnd != nullptr);
  CHECK_EQ(window.opened, 1);

  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  CHECK(GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::ClassName(), &info));
  CHECK_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  CHECK_EQ(info.cbClsExtra, 0);
  CHECK_EQ(info.cbWndExtra, 0);
  CHECK(info.hbrBackground == nullptr);
  CHECK(info.lpszMenuName == nullptr);
  // LoadCursorW hands out a shared handle for a system cursor, so comparing handles is enough.
  CHECK(info.hCursor == LoadCursorW(nullptr, IDC_ARROW));
  CHECK(info.hIcon != nullptr);  // resource 101

  wchar_t class_name[64] = {};
  GetClassNameW(hwnd, class_name, 64);
  CHECK(std::wstring(class_name) == Win32Window::ClassName());
  wchar_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  CHECK(std::wstring(title) == L"restaurant");

  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  // WS_OVERLAPPEDWINDOW combines several style bits; comparing with the whole mask requires all of
  // them, where a non-zero test would accept one.
  CHECK_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
  CHECK(!(style & WS_VISIBLE));
  CHECK(GetParent(hwnd) == nullptr);
  CHECK(GetMenu(hwnd) == nullptr);
  // The window finds its object through this pointer. Comparing with the address of the derived
  // object works because Win32Window is its only base and both start at the same address.
  CHECK_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window));

  // Hidden until shown; ShowNormal tells whether it was visible.
  CHECK(!IsWindowVisible(hwnd));
  CHECK(!window.ShowNormal());
  CHECK(IsWindowVisible(hwnd));
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(hwnd, &placement);
  CHECK_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  CHECK(window.ShowNormal());

  const RECT client = window.ClientArea();
  RECT expected{};
  GetClientRect(hwnd, &expected);
  CHECK_EQ(client, expected);
}

TEST_CASE(child_content) {
  ProbeWindow window;
  CHECK(window.Open(L"content", kOrigin, kSize));
  window.ShowNormal();
  HWND hwnd = window.GetHandle();
  HWND content = MakeContent();
  window.AttachContent(content);

  CHECK(GetAncestor(content, GA_PARENT) == hwnd);
  // The content was made 50 x 40, so a match here means that attaching it already sized it,
  // without waiting for a WM_SIZE.
  CHECK_EQ(ChildRect(content), window.ClientArea());
  CHECK(GetFocus() == content);

  // A size change of the window resizes the content to the whole client area.
  SetWindowPos(hwnd, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(ChildRect(content), window.ClientArea());
  // 900 is the outer width. A narrower client area shows that the comparison above was with the
  // area inside the frame.
  CHECK_EQ(window.ClientArea().right < 900, true);

  // Activation gives the content the focus back.
  SetFocus(hwnd);
  CHECK(GetFocus() == hwnd);
  CHECK_EQ(SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0), 0);
  CHECK(GetFocus() == content);

  // Without content both are no-ops.
  ProbeWindow bare;
  CHECK(bare.Open(L"bare", kOrigin, kSize));
  bare.ShowNormal();
  SetFocus(bare.GetHandle());
  CHECK_EQ(SendMessageW(bare.GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200)), 0);
  CHECK_EQ(SendMessageW(bare.GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  CHECK(GetFocus() == bare.GetHandle());
  CHECK(bare.GetContent() == nullptr);
}

TEST_CASE(dpi_changed) {
  ProbeWindow window;
  CHECK(window.Open(L"dpi changed", kOrigin, kSize));
  // The message carries a pointer to this local, which is valid because SendMessageW does not
  // return before the handler has finished. The window must take the rectangle exactly as
  // suggested.
  RECT suggested{100, 50, 100 + 1920, 50 + 1080};
  CHECK_EQ(SendMessageW(window.GetHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                        reinterpret_cast<LPARAM>(&suggested)),
           0);
  CHECK_EQ(WindowRect(window.GetHandle()), suggested);
  CHECK(!IsWindowVisible(window.GetHandle()));  // moved, not shown
}

TEST_CASE(destroy_and_quit) {
  struct Row {
    bool exit_on_close;
    bool quit_expected;
  };
  for (const Row row : {Row{false, false}, Row{true, true}}) {
    const std::string name = row.exit_on_close ? "exit on close" : "no exit on close";
    WPARAM code = 99;
    // Drains quit messages left in the thread's queue by earlier cases, so that one found below
    // can come only from this row.
    while (QuitPosted(&code)) {
    }
    ProbeWindow window;
    CHECK(window.Open(L"destroy", kOrigin, kSize));
    window.SetExitOnClose(row.exit_on_close);
    HWND hwnd = window.GetHandle();
    DestroyWindow(hwnd);
    CHECK_MSG(!IsWindow(hwnd), name);
    CHECK_MSG(window.GetHandle() == nullptr, name);
    // At least one call is required, not exactly one, so the hook may run more than once for a
    // window.
    CHECK_MSG(window.closed >= 1, name);
    // Reset to a value that is not the expected 0, so that the check of the exit code proves it
    // was really read from the message.
    code = 99;
    CHECK_EQ_MSG(QuitPosted(&code), row.quit_expected, name);
    if (row.quit_expected) CHECK_EQ(code, 0u);
    // The object still lives, so the class stays.
    CHECK_MSG(ClassRegistered(), name);
  }
}

TEST_CASE(class_lifetime) {
  // Allocated on the heap so that the case decides when each object dies. The class follows the
  // number of living objects, not of open windows, so the check after the second delete needs
  // every other Win32Window to be gone by then.
  auto* first = new ProbeWindow();
  auto* second = new ProbeWindow();
  CHECK(first->Open(L"first", kOrigin, kSize));
  CHECK(second->Open(L"second", kOrigin, kSize));
  HWND first_window = first->GetHandle();
  CHECK(ClassRegistered());

  // Deleted with its window still open: the destructor has to destroy the window too.
  delete first;
  CHECK(!IsWindow(first_window));
  CHECK(ClassRegistered());  // the second object is alive
  CHECK(IsWindow(second->GetHandle()));

  // A window closed by itself while its object lives keeps the class too.
  DestroyWindow(second->GetHandle());
  CHECK(ClassRegistered());

  delete second;
  CHECK(!ClassRegistered());

  // Registered again on the next use.
  ProbeWindow third;
  CHECK(third.Open(L"third", kOrigin, kSize));
  CHECK(third.GetHandle() != nullptr);
  CHECK(ClassRegistered());
}

TEST_CASE(second_open) {
  ProbeWindow window;
  CHECK(window.Open(L"one", kOrigin, kSize));
  HWND first_window = window.GetHandle();
  const int closed_before = window.closed;
  // Opening again without Close must destroy the first window, run OnClosed for it and then
  // OnOpened for the new one.
  CHECK(window.Open(L"two", kOrigin, kSize));
  HWND second_window = window.GetHandle();
  CHECK(second_window != nullptr);
  CHECK(second_window != first_window);
  CHECK(!IsWindow(first_window));
  CHECK(IsWindow(second_window));
  CHECK(window.closed > closed_before);
  CHECK_EQ(window.opened, 2);
  WPARAM code;
  // Replacing a window must not end the message loop.
  CHECK(!QuitPosted(&code));
  wchar_t title[16] = {};
  GetWindowTextW(second_window, title, 16);
  CHECK(std::wstring(title) == L"two");
}

TEST_CASE(content_goes_with_the_window) {
  ProbeWindow window;
  CHECK(window.Open(L"one", kOrigin, kSize));
  HWND content = MakeContent();
  window.AttachContent(content);
  CHECK(window.GetContent() == content);

  // A second Open replaces the window; the old content went with it and is not kept.
  CHECK(window.Open(L"two", kOrigin, kSize));
  // The system destroys child windows together with their parent, so the handle kept by the object
  // would be stale if it were not cleared.
  CHECK(!IsWindow(content));
  CHECK(window.GetContent() == nullptr);
  window.ShowNormal();
  SetFocus(window.GetHandle());
  // These messages would resize or focus a leftover content handle; with none kept, both return 0
  // and the focus stays on the window.
  CHECK_EQ(SendMessageW(window.GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200)), 0);
  CHECK_EQ(SendMessageW(window.GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  CHECK(GetFocus() == window.GetHandle());

  // New content in the new window, then the window is destroyed by the system.
  HWND second = MakeContent();
  window.AttachContent(second);
  CHECK(window.GetContent() == second);
  // Destroyed behind the object's back, so the content must be forgotten while the window handles
  // its own destruction, not just in Close or Open.
  DestroyWindow(window.GetHandle());
  CHECK(!IsWindow(second));
  CHECK(window.GetContent() == nullptr);

  // And by Close.
  CHECK(window.Open(L"three", kOrigin, kSize));
  window.AttachContent(MakeContent());
  window.Close();
  CHECK(window.GetContent() == nullptr);
}

TEST_CASE(wide_to_utf8) {
  struct Row {
    const wchar_t* input;
    std::string expected;
  };
  // Null and empty input both give an empty string, and one unpaired surrogate empties the whole
  // result, even with valid letters around it. The pair D83D DE00 is U+1F600, four bytes in UTF-8.
  // The literal before "b" is split because b is a hex digit and would otherwise be read as part
  // of the escape.
  const Row rows[] = {
      {nullptr, ""},
      {L"", ""},
      {L"abc", "abc"},
      {L"a\x00f1o", "a\xc3\xb1o"},
      {L"\xd83d\xde00", "\xf0\x9f\x98\x80"},  // a pair is one character
      {L"a\xd800" L"b", ""},                   // unpaired high surrogate
      {L"\xdc00", ""},                         // unpaired low surrogate
  };
  for (const Row& row : rows) {
    // Compared as hex, so that a failure shows the exact bytes even where they are not printable.
    CHECK_EQ_MSG(wine_test::Hex(WideToUtf8(row.input)), wine_test::Hex(row.expected),
                 row.input ? wine_test::Hex(wine_test::Utf8(row.input)) : "null");
  }
}

int main(int argc, char** argv) { return wine_test::Main(argc, argv); }
