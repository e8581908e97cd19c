/*
 * The UI engine's embedding interface for host programs.
 *
 * A host describes the project (asset folder, ICU data file, logic library, entry point and
 * its arguments), asks for a view controller of its window's client size, registers its
 * plugins with the registrars of the controller's engine, puts the view's native window into
 * its own window, installs a one-shot next-frame callback, forces a redraw and runs its loop.
 * Both hosts (the Win32 program and the Linux launcher) use only this interface.
 *
 * Paths are native text: wide on Windows, UTF-8 elsewhere. Relative paths are resolved
 * against the folder of the running program, never the working directory.
 */
#ifndef ENGINE_ENGINE_API_H_
#define ENGINE_ENGINE_API_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ENGINE_BUILDING)
#define ENGINE_API __declspec(dllexport)
#else
#define ENGINE_API __declspec(dllimport)
#endif
#define ENGINE_PLUGIN_EXPORT __declspec(dllexport)
typedef wchar_t EngineChar;
#else
#define ENGINE_API __attribute__((visibility("default")))
#define ENGINE_PLUGIN_EXPORT __attribute__((visibility("default")))
typedef char EngineChar;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct EngineViewControllerState* EngineViewControllerRef;
typedef struct EngineState* EngineRef;
typedef struct EngineViewState* EngineViewRef;
typedef struct EnginePluginRegistrarState* EnginePluginRegistrarRef;

/* What the engine is to run. */
typedef struct {
  const EngineChar* assets_path;        /* folder of the logic's assets */
  const EngineChar* icu_data_path;      /* ICU data file */
  const EngineChar* logic_library_path; /* the application logic library */
  /* Name of the logic's entry point; NULL or "" picks the engine's default,
   * ENGINE_DEFAULT_ENTRY_POINT. */
  const char* entry_point;
  /* Arguments handed to the entry point, UTF-8; argv is NULL when argc is 0. */
  int entry_point_argc;
  const char** entry_point_argv;
} EngineProject;

/* The entry point that a logic library exports:
 *   int ENGINE_DEFAULT_ENTRY_POINT(int argc, const char** argv);
 * The engine calls it once, on the loop's next turn after the controller was created, so
 * that the host has registered its plugins first. */
#define ENGINE_DEFAULT_ENTRY_POINT engine_logic_main
#define ENGINE_DEFAULT_ENTRY_POINT_NAME "engine_logic_main"
typedef int (*EngineLogicEntryPoint)(int argc, const char** argv);

/* Plugin registration functions take the registrar the engine gives for their name. */
typedef void (*EnginePluginRegisterFunction)(EnginePluginRegistrarRef registrar);

/* Called once, after the next frame has been drawn. */
typedef void (*EngineFrameCallback)(void* user_data);

/* DPI of a monitor, 96 at 100 % scaling; right from the first call, before any view
 * controller exists. The monitor is an HMONITOR on Windows; elsewhere a QScreen* of the
 * process, and NULL (or any other value) means the primary screen. */
ENGINE_API unsigned EngineGetDpiForMonitor(void* monitor);

/* Re-binds the engine's diagnostic output to the process's current standard streams, for a
 * host that has just opened a console. */
ENGINE_API void EngineRebindOutputStreams(void);

/* Creates a view controller with its engine, width x height in physical pixels. Answers
 * NULL when no engine can be made. When the logic library is missing or cannot be loaded
 * the controller has an engine but no view. */
ENGINE_API EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                              const EngineProject* project);

/* Shuts the engine and the logic down and frees the controller. NULL is ignored. */
ENGINE_API void EngineViewControllerDestroy(EngineViewControllerRef controller);

ENGINE_API EngineRef EngineViewControllerGetEngine(EngineViewControllerRef controller);
ENGINE_API EngineViewRef EngineViewControllerGetView(EngineViewControllerRef controller);

/* Asks for a frame to be drawn even when nothing changed. */
ENGINE_API void EngineViewControllerForceRedraw(EngineViewControllerRef controller);

/* Offers a message of the host's top-level window to the engine before the host handles it.
 * Answers true when the engine handled it, with its result in *result. */
ENGINE_API bool EngineViewControllerHandleTopLevelMessage(EngineViewControllerRef controller,
                                                          void* window, unsigned message,
                                                          uintptr_t wparam, intptr_t lparam,
                                                          intptr_t* result);

/* The view's native window for the host to adopt as its child content: an HWND on Windows,
 * the view's QWidget* for a Qt host elsewhere. */
ENGINE_API void* EngineViewGetNativeWindow(EngineViewRef view);

/* Installs a one-shot callback run after the next frame; replaces an earlier one. */
ENGINE_API void EngineSetNextFrameCallback(EngineRef engine, EngineFrameCallback callback,
                                           void* user_data);

/* Reads the system's fonts again (after the host learnt that they changed). */
ENGINE_API void EngineReloadSystemFonts(EngineRef engine);

/* The registrar to hand to the registration function of the plugin with this name. */
ENGINE_API EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef engine,
                                                             const char* plugin_name);

#ifdef __cplusplus
}
#endif

#endif /* ENGINE_ENGINE_API_H_ */
