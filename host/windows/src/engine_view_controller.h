// The engine's view controller as the host holds it: owns the controller of the engine's C
// interface; destroying it shuts the engine and the logic down.
#pragma once

#include <windows.h>

#include <optional>

#include "engine/engine_api.h"
#include "engine_project.h"

namespace host {

class EngineViewController {
 public:
  // Creating the controller starts the engine, which runs the logic.
  EngineViewController(int width, int height, const EngineProject& project);
  ~EngineViewController();

  EngineViewController(const EngineViewController&) = delete;
  EngineViewController& operator=(const EngineViewController&) = delete;

  // Null when the library made no engine, or refused the view.
  EngineRef engine() const;
  EngineViewRef view() const;

  HWND NativeWindow() const;

  // The engine's say first: a value when it handled the message.
  std::optional<LRESULT> OfferTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam);

  void ForceRedraw();

 private:
  EngineViewControllerRef controller_ = nullptr;
};

}  // namespace host
