/*
 * Takes the plugins one by one: asks the engine for a registrar under the plugin's name and passes
 * it straight to that plugin's own registration function.
 */
#include "plugin_registrant.h"

#include "plugins/native_plugins.h"

void RegisterNativePlugins(EngineRef registry) {
  // Name and function must belong to the same plugin, as the registrar is requested by name.
  AudioPlaybackPluginRegister(EngineGetPluginRegistrar(registry, AUDIO_PLAYBACK_PLUGIN_NAME));
  FileSelectorPluginRegister(EngineGetPluginRegistrar(registry, FILE_SELECTOR_PLUGIN_NAME));
  AppServicesCorePluginRegister(EngineGetPluginRegistrar(registry, APP_SERVICES_CORE_PLUGIN_NAME));
  WebViewPluginRegister(EngineGetPluginRegistrar(registry, WEB_VIEW_PLUGIN_NAME));
  GeolocationPluginRegister(EngineGetPluginRegistrar(registry, GEOLOCATION_PLUGIN_NAME));
  PermissionsPluginRegister(EngineGetPluginRegistrar(registry, PERMISSIONS_PLUGIN_NAME));
  SharePluginRegister(EngineGetPluginRegistrar(registry, SHARE_PLUGIN_NAME));
  UrlLauncherPluginRegister(EngineGetPluginRegistrar(registry, URL_LAUNCHER_PLUGIN_NAME));
}
