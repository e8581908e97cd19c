/*
 * Registration functions of the native plugins, in the order in which a host registers them,
 * with the name under which each asks the engine for its registrar. The app-services core's
 * function is exported by the host program itself.
 */
#ifndef PLUGINS_NATIVE_PLUGINS_H_
#define PLUGINS_NATIVE_PLUGINS_H_

#include "engine/engine_api.h"

#if defined(_WIN32)
#if defined(PLUGIN_BUILDING)
#define PLUGIN_API __declspec(dllexport)
#else
#define PLUGIN_API __declspec(dllimport)
#endif
#else
#define PLUGIN_API __attribute__((visibility("default")))
#endif

#define AUDIO_PLAYBACK_PLUGIN_NAME "AudioPlaybackPlugin"
#define FILE_SELECTOR_PLUGIN_NAME "FileSelectorPlugin"
#define APP_SERVICES_CORE_PLUGIN_NAME "AppServicesCorePlugin"
#define WEB_VIEW_PLUGIN_NAME "WebViewPlugin"
#define GEOLOCATION_PLUGIN_NAME "GeolocationPlugin"
#define PERMISSIONS_PLUGIN_NAME "PermissionsPlugin"
#define SHARE_PLUGIN_NAME "SharePlugin"
#define URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"

#ifdef __cplusplus
extern "C" {
#endif

PLUGIN_API void AudioPlaybackPluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void FileSelectorPluginRegister(EnginePluginRegistrarRef registrar);
/* Exported by the host program. */
void AppServicesCorePluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void WebViewPluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void GeolocationPluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void PermissionsPluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void SharePluginRegister(EnginePluginRegistrarRef registrar);
PLUGIN_API void UrlLauncherPluginRegister(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* PLUGINS_NATIVE_PLUGINS_H_ */
