// The launcher's main window: opens hidden, creates the engine's view controller at its client
// size, registers the native plugins, adopts the view and shows itself on the first frame.
#pragma once

#include "engine/engine_api.h"

#include <QWidget>

#include <string>
#include <vector>

struct LauncherProject {
  std::string assetsPath = "data/app_assets";
  std::string icuDataPath = "data/icudtl.dat";
  std::string logicLibraryPath = "data/app.so";
  std::vector<std::string> arguments;
};

class LauncherWindow : public QWidget {
 public:
  explicit LauncherWindow(LauncherProject project);
  ~LauncherWindow() override;

  // False when the view controller has no engine or no view; the window then stays hidden.
  bool open(const QString& title, QPoint origin, QSize size);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void destroyController();

  LauncherProject project_;
  EngineViewControllerRef controller_ = nullptr;
  QWidget* content_ = nullptr;
};

void RegisterNativePlugins(EngineRef engine);
