#include "plugins/native_plugins.h"

#include "engine/engine.h"

extern "C" void GeolocationPluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/geolocation"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
      });
}
