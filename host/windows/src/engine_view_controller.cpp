/*
 * Ties the C interface's controller handle to the lifetime of one object. Construction translates
 * the project into the C description and creates the handle; the other methods forward to it. A
 * null handle is tolerated after that: the getters answer null, messages count as unhandled and a
 * redraw does nothing.
 */
#include "engine_view_controller.h"

#include <string>
#include <vector>

namespace host {

EngineViewController::EngineViewController(int width, int height, const EngineProject& project) {
  std::vector<const char*> argv;
  argv.reserve(project.entry_point_arguments().size());
  // Only pointers are gathered, so the project's strings must outlive the create call below.
  for (const std::string& argument : project.entry_point_arguments()) argv.push_back(argument.c_str());

  ::EngineProject description{};
  description.assets_path = project.assets_path().c_str();
  description.icu_data_path = project.icu_data_path().c_str();
  description.logic_library_path = project.logic_library_path().c_str();
  description.entry_point = project.entry_point().c_str();
  // No list at all when there are no arguments.
  description.entry_point_argc = static_cast<int>(argv.size());
  description.entry_point_argv = argv.empty() ? nullptr : argv.data();

  controller_ = EngineViewControllerCreate(width, height, &description);
}

EngineViewController::~EngineViewController() { EngineViewControllerDestroy(controller_); }

EngineRef EngineViewController::engine() const {
  return controller_ ? EngineViewControllerGetEngine(controller_) : nullptr;
}

EngineViewRef EngineViewController::view() const {
  return controller_ ? EngineViewControllerGetView(controller_) : nullptr;
}

HWND EngineViewController::NativeWindow() const {
  // A controller can exist without a view, so the view is checked here as well.
  EngineViewRef v = view();
  return v ? static_cast<HWND>(EngineViewGetNativeWindow(v)) : nullptr;
}

std::optional<LRESULT> EngineViewController::OfferTopLevelMessage(HWND window, UINT message,
                                                                      WPARAM wparam, LPARAM lparam) {
  // A handled message may rightly answer 0, so the engine's return value, not result, decides
  // whether the caller gets a value.
  intptr_t result = 0;
  if (controller_ && EngineViewControllerHandleTopLevelMessage(controller_, window, message, wparam,
                                                               lparam, &result)) {
    return static_cast<LRESULT>(result);
  }
  return std::nullopt;
}

void EngineViewController::ForceRedraw() {
  if (controller_) EngineViewControllerForceRedraw(controller_);
}

}  // namespace host
