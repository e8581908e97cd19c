// The app-services core plugin lives in the launcher itself. The logic never calls it; it
// answers the application's identity to whoever asks.
#include "plugins/native_plugins.h"

#include "engine/engine.h"

#include <QCoreApplication>

extern "C" ENGINE_PLUGIN_EXPORT void AppServicesCorePluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QStringLiteral("restaurant/app_services"), &r->messenger())
      .setMethodCallHandler([](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
        if (call.method == QLatin1String("getApplicationName"))
          result->success(QCoreApplication::applicationName());
        else
          result->notImplemented();
      });
}
