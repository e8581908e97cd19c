// The app-services core plugin is built into the program and exported from it. The logic
// never calls it, and the engine's C interface offers a host nothing to answer with, so it
// only takes its registrar.
#include "plugins/native_plugins.h"

extern "C" ENGINE_PLUGIN_EXPORT void AppServicesCorePluginRegister(EnginePluginRegistrarRef registrar) {
  (void)registrar;
}
