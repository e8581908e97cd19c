#include "plugins/native_plugins.h"

#include "engine/engine.h"

extern "C" void FileSelectorPluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/file_selector"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
      });
}
