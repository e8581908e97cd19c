// The in-app web view's channel "restaurant/web_view". The logic never calls it on the desktop,
// so every method answers "not implemented".
#include "plugins/native_plugins.h"

#include "common/plugin_support.h"

extern "C" void WebViewPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/web_view",
                                 [](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> result) {
                                   result->notImplemented();
                                 });
}
