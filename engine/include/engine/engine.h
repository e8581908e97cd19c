// The engine as the logic and the plugins see it from C++.
#pragma once

#include "engine/channel.h"
#include "engine/engine_api.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace engine {

class Engine;

// What a plugin's registration function gets for its name.
class ENGINE_CXX_API PluginRegistrar {
 public:
  PluginRegistrar(Engine* engine, QString name) : engine_(engine), name_(std::move(name)) {}
  virtual ~PluginRegistrar() = default;
  // The registrar behind the handle that the C interface gave a registration function.
  static PluginRegistrar* fromRef(EnginePluginRegistrarRef ref);
  const QString& name() const { return name_; }
  Messenger& messenger() const;
  // The view that dialogs of a plugin belong to; may be null.
  QWidget* view() const;

 private:
  Engine* engine_;
  QString name_;
};

// A running engine: its view, its messenger and the project it runs. At most one per process
// is current: the one whose controller was created last and not yet destroyed.
class ENGINE_CXX_API Engine {
 public:
  static Engine* current();

  virtual ~Engine() = default;
  virtual QWidget* view() const = 0;
  // The widget the logic shows; it fills the view. Frames are drawn only once it is set.
  virtual void setContent(QWidget* content) = 0;
  virtual QWidget* content() const = 0;
  virtual Messenger& messenger() const = 0;
  virtual QString assetsPath() const = 0;
  virtual QString icuDataPath() const = 0;
  virtual QString logicLibraryPath() const = 0;
  virtual QStringList entryPointArguments() const = 0;
  // The plugin names registrars were asked for, in order.
  virtual QStringList pluginRegistrations() const = 0;
};

}  // namespace engine
