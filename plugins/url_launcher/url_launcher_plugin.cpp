#include "plugins/native_plugins.h"

#include "engine/engine.h"

extern "C" void UrlLauncherPluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/url_launcher"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
      });
}
