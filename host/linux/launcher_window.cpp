/*
 * Runs one engine view controller inside a top-level widget. Opening creates the controller, gives
 * its engine to the plugins, takes the view in as a child and forces a frame, whose callback shows
 * the window. Later resizes, activation and font changes are passed on to the view or the engine.
 * Closing, destruction and a repeated open share one teardown, after which null members mean there
 * is nothing to pass on.
 */
#include "launcher_window.h"

#include "plugins/native_plugins.h"

#include <QCloseEvent>
#include <QEvent>

LauncherWindow::LauncherWindow(LauncherProject project) : project_(std::move(project)) {}

// Must come before QWidget's own destructor, which would delete content_ as a child while the
// engine still owns it.
LauncherWindow::~LauncherWindow() { destroyController(); }

bool LauncherWindow::open(const QString& title, QPoint origin, QSize size) {
  setWindowTitle(title);
  move(origin);
  resize(size);

  std::vector<const char*> argv;
  // These pointers lead into project_'s strings, so the arguments must stay unchanged until the
  // controller is created.
  for (const auto& a : project_.arguments) argv.push_back(a.c_str());
  EngineProject desc{};
  desc.assets_path = project_.assetsPath.c_str();
  desc.icu_data_path = project_.icuDataPath.c_str();
  desc.logic_library_path = project_.logicLibraryPath.c_str();
  desc.entry_point = nullptr;
  desc.entry_point_argc = static_cast<int>(argv.size());
  desc.entry_point_argv = argv.empty() ? nullptr : argv.data();

  destroyController();
  const QRect client = contentsRect();
  controller_ = EngineViewControllerCreate(client.width(), client.height(), &desc);
  EngineRef engine = EngineViewControllerGetEngine(controller_);
  EngineViewRef view = EngineViewControllerGetView(controller_);
  // On failure a controller already made stays in controller_, for the destructor or the next open
  // to destroy.
  if (!engine || !view) return false;

  RegisterNativePlugins(engine);

  content_ = static_cast<QWidget*>(EngineViewGetNativeWindow(view));
  content_->setParent(this);
  content_->setGeometry(contentsRect());
  content_->show();
  content_->setFocus();

  // Set before the redraw is forced, so the frame that follows finds the callback in place.
  EngineSetNextFrameCallback(
      engine, [](void* self) { static_cast<LauncherWindow*>(self)->showNormal(); }, this);
  EngineViewControllerForceRedraw(controller_);
  return true;
}

void LauncherWindow::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(contentsRect());
}

void LauncherWindow::closeEvent(QCloseEvent* event) {
  destroyController();
  event->accept();
}

bool LauncherWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && content_) content_->setFocus();
  if (event->type() == QEvent::ApplicationFontChange && controller_)
    EngineReloadSystemFonts(EngineViewControllerGetEngine(controller_));
  // QWidget::event is what dispatches to resizeEvent and closeEvent, so events looked at above
  // must still reach it.
  return QWidget::event(event);
}

void LauncherWindow::destroyController() {
  if (!controller_) return;
  // Both members are cleared before the destroy call, so an event delivered during the shutdown
  // finds null and leaves the dying view alone.
  EngineViewControllerRef controller = controller_;
  controller_ = nullptr;
  content_ = nullptr;  // the engine owns the view and deletes it
  EngineViewControllerDestroy(controller);
}

void RegisterNativePlugins(EngineRef engine) {
  AudioPlaybackPluginRegister(EngineGetPluginRegistrar(engine, AUDIO_PLAYBACK_PLUGIN_NAME));
  FileSelectorPluginRegister(EngineGetPluginRegistrar(engine, FILE_SELECTOR_PLUGIN_NAME));
  AppServicesCorePluginRegister(EngineGetPluginRegistrar(engine, APP_SERVICES_CORE_PLUGIN_NAME));
  WebViewPluginRegister(EngineGetPluginRegistrar(engine, WEB_VIEW_PLUGIN_NAME));
  GeolocationPluginRegister(EngineGetPluginRegistrar(engine, GEOLOCATION_PLUGIN_NAME));
  PermissionsPluginRegister(EngineGetPluginRegistrar(engine, PERMISSIONS_PLUGIN_NAME));
  SharePluginRegister(EngineGetPluginRegistrar(engine, SHARE_PLUGIN_NAME));
  UrlLauncherPluginRegister(EngineGetPluginRegistrar(engine, URL_LAUNCHER_PLUGIN_NAME));
}
