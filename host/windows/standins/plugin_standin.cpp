// One stand-in plugin library; built once per plugin with PLUGIN_REGISTER_FUNCTION naming
// its registration function. It records that it was registered, and with which registrar.
#include "plugins/native_plugins.h"
#include "standin_engine.h"

#define STANDIN_STRINGIFY2(x) #x
#define STANDIN_STRINGIFY(x) STANDIN_STRINGIFY2(x)

extern "C" PLUGIN_API void PLUGIN_REGISTER_FUNCTION(EnginePluginRegistrarRef registrar) {
  EngineStandinRecordPlugin(registrar, STANDIN_STRINGIFY(PLUGIN_REGISTER_FUNCTION));
}
