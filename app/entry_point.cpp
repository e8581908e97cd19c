// The symbol the engine calls when it starts the logic library.
#include "main.h"

#include "core/async/task_utils.h"

#include "engine/engine_api.h"

extern "C" ENGINE_PLUGIN_EXPORT int engine_logic_main(int argc, const char** argv) {
  // The logic's own main takes no arguments: what the host passes has no effect.
  (void)argc, (void)argv;
  async::fireAndForget(appMain(), QStringLiteral("main"));
  return 0;
}
