// What the stand-in engine offers its stand-in plugins beside the engine's C interface.
#pragma once

#include "engine/engine_api.h"

#ifdef __cplusplus
extern "C" {
#endif

// Writes "plugin <function> registrar=<name the registrar was asked for>".
ENGINE_API void EngineStandinRecordPlugin(EnginePluginRegistrarRef registrar, const char* function);

#ifdef __cplusplus
}
#endif
