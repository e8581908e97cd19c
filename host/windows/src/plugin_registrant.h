#pragma once

#include "engine/engine_api.h"

// Registers the eight native plugins with the engine, in their fixed order.
void RegisterNativePlugins(EngineRef registry);
