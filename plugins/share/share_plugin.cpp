#include "plugins/native_plugins.h"

#include "engine/engine.h"

extern "C" void SharePluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/share"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
      });
}
