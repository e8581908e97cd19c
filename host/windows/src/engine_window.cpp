#include "engine_window.h"

#include "plugin_registrant.h"

EngineWindow::EngineWindow(const host::EngineProject& project) : project_(project) {}

// The base destructor closes the window; the engine goes first.
EngineWindow::~EngineWindow() { engine_controller_.reset(); }

bool EngineWindow::OnOpened() {
  if (!Win32Window::OnOpened()) return false;

  const RECT frame = ClientArea();
  // Physical pixels: the window is already scaled to its monitor.
  engine_controller_.reset();
  engine_controller_ = std::make_unique<host::EngineViewController>(
      frame.right - frame.left, frame.bottom - frame.top, project_);
  if (!engine_controller_->engine() || !engine_controller_->view()) return false;

  RegisterNativePlugins(engine_controller_->engine());
  AttachContent(engine_controller_->NativeWindow());

  // Stay hidden until the engine has drawn something.
  EngineSetNextFrameCallback(
      engine_controller_->engine(),
      [](void* window) { static_cast<EngineWindow*>(window)->ShowNormal(); }, this);
  // The callback waits for a frame; make sure one comes.
  engine_controller_->ForceRedraw();
  return true;
}

void EngineWindow::OnClosed() {
  if (engine_controller_) {
    auto controller = std::move(engine_controller_);
    controller.reset();
  }
  Win32Window::OnClosed();
}

LRESULT EngineWindow::HandleMessage(HWND hwnd, UINT const message, WPARAM const wparam,
                                    LPARAM const lparam) noexcept {
  if (engine_controller_) {
    if (auto result = engine_controller_->OfferTopLevelMessage(hwnd, message, wparam, lparam)) {
      return *result;
    }
  }

  if (message == WM_FONTCHANGE && engine_controller_) {
    EngineReloadSystemFonts(engine_controller_->engine());
  }

  return Win32Window::HandleMessage(hwnd, message, wparam, lparam);
}
