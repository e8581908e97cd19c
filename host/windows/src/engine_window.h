// The main window: hosts the engine's view, registers the native plugins, shows itself on the
// engine's first frame and shuts the engine down when it goes.
#pragma once

#include <memory>

#include "engine_project.h"
#include "engine_view_controller.h"
#include "win32_window.h"

class EngineWindow : public Win32Window {
 public:
  explicit EngineWindow(const host::EngineProject& project);
  ~EngineWindow() override;

 protected:
  bool OnOpened() override;
  void OnClosed() override;
  LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                        LPARAM const lparam) noexcept override;

 private:
  host::EngineProject project_;
  std::unique_ptr<host::EngineViewController> engine_controller_;
};
