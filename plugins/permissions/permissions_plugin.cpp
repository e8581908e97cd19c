#include "plugins/native_plugins.h"

#include "engine/engine.h"

extern "C" void PermissionsPluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/permissions"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
      });
}
