// The engine over Qt Widgets: a view widget that hosts the logic's content, the loading of
// the logic library, frames and their one-shot callback, and the C interface for hosts.
#include "engine/engine.h"
#include "engine/engine_api.h"
#include "native_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Diagnostic trace of what hosts ask for, written when ENGINE_TRACE_FILE names a file.
void trace(const QString& line) {
  static const QByteArray path = qgetenv("ENGINE_TRACE_FILE");
  if (path.isEmpty()) return;
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  QFile f(QString::fromLocal8Bit(path));
  if (f.open(QIODevice::Append | QIODevice::Text))
    f.write((line + QStringLiteral("\t%1 ms\n").arg(clock.elapsed())).toUtf8());
}

QString fromEngineChar(const EngineChar* text) {
  if (!text) return {};
#if defined(_WIN32)
  return QString::fromWCharArray(text);
#else
  return QString::fromUtf8(text);
#endif
}

// Relative paths are taken from the program's own folder so that a library planted in the
// working directory is never loaded.
QString resolveAgainstProgram(const QString& path) {
  if (path.isEmpty()) return {};
  QString normal = QDir::fromNativeSeparators(path);
#if !defined(_WIN32)
  normal.replace('\\', '/');
#endif
  if (QDir::isAbsolutePath(normal)) return QDir::cleanPath(normal);
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(normal));
}

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  // A native host has no Qt application of its own; the engine keeps one for the process.
  static int argc = 1;
  static char name[] = "restaurant";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

class EngineViewWidget;

}  // namespace

struct EngineState final : public engine::Engine {
  QPointer<QWidget> viewWidget;
  QPointer<QWidget> contentWidget;
  QString assets, icu, logic;
  QStringList arguments;
  QStringList registrations;
  std::vector<std::unique_ptr<EnginePluginRegistrarState>> registrars;
  EngineFrameCallback frameCallback = nullptr;
  void* frameUserData = nullptr;
  bool frameScheduled = false;
  std::unique_ptr<QLibrary> library;

  QWidget* view() const override { return viewWidget; }
  QWidget* content() const override { return contentWidget; }
  engine::Messenger& messenger() const override { return engine::Messenger::instance(); }
  QString assetsPath() const override { return assets; }
  QString icuDataPath() const override { return icu; }
  QString logicLibraryPath() const override { return logic; }
  QStringList entryPointArguments() const override { return arguments; }
  QStringList pluginRegistrations() const override { return registrations; }

  void setContent(QWidget* content) override;
  void scheduleFrame();
  void drawFrame();
  void frameDrawn();
};

struct EnginePluginRegistrarState : public engine::PluginRegistrar {
  using engine::PluginRegistrar::PluginRegistrar;
};

struct EngineViewState {
  QPointer<QWidget> widget;
  void* nativeWindow = nullptr;  // what the host adopts
};

struct EngineViewControllerState {
  std::unique_ptr<EngineState> engine;
  std::unique_ptr<EngineViewState> view;
};

namespace {

EngineState* currentEngine = nullptr;

class EngineViewWidget : public QWidget {
 public:
  explicit EngineViewWidget(EngineState* engine) : engine_(engine) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    engine_->frameDrawn();
  }
  void resizeEvent(QResizeEvent*) override {
    if (engine_->contentWidget) engine_->contentWidget->setGeometry(rect());
  }
  void focusInEvent(QFocusEvent*) override {
    if (engine_->contentWidget) engine_->contentWidget->setFocus();
  }

 private:
  EngineState* engine_;
};

}  // namespace

void EngineState::setContent(QWidget* content) {
  if (!viewWidget) return;
  if (contentWidget && contentWidget != content) contentWidget->deleteLater();
  contentWidget = content;
  if (content) {
    content->setParent(viewWidget);
    content->setGeometry(viewWidget->rect());
    content->show();
  }
  scheduleFrame();
}

void EngineState::scheduleFrame() {
  if (frameScheduled || !viewWidget) return;
  frameScheduled = true;
  QTimer::singleShot(0, viewWidget, [this] { drawFrame(); });
}

void EngineState::drawFrame() {
  frameScheduled = false;
  if (!viewWidget || !contentWidget) return;  // no frame before the logic shows something
  if (native_view::isOnScreen(viewWidget)) {
    viewWidget->repaint();
  } else {
    // A view that is not on screen yet (its host keeps the window hidden until the first
    // frame) still draws its frame, into an image, so that the host can show the window
    // once there is something to show.
    QImage frame(viewWidget->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    viewWidget->render(&frame);
    frameDrawn();
  }
}

void EngineState::frameDrawn() {
  if (!contentWidget || !frameCallback) return;
  EngineFrameCallback callback = frameCallback;
  void* userData = frameUserData;
  frameCallback = nullptr;
  frameUserData = nullptr;
  trace(QStringLiteral("frame"));
  // After the frame, not inside its painting.
  QTimer::singleShot(0, QCoreApplication::instance(), [callback, userData] { callback(userData); });
}

namespace engine {

Engine* Engine::current() { return currentEngine; }

PluginRegistrar* PluginRegistrar::fromRef(EnginePluginRegistrarRef ref) { return ref; }

Messenger& PluginRegistrar::messenger() const { return engine_ ? engine_->messenger() : Messenger::instance(); }

QWidget* PluginRegistrar::view() const { return engine_ ? engine_->view() : nullptr; }

}  // namespace engine

extern "C" {

unsigned EngineGetDpiForMonitor(void* monitor) {
  // The host asks before the first view controller, which would create the application:
  // create it now, so that the screens (and their DPI) are known from the first call.
  ensureApplication();
  return native_view::monitorDpi(monitor);
}

void EngineRebindOutputStreams(void) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
  });
}

EngineViewControllerRef EngineViewControllerCreate(int width, int height,
                                                   const EngineProject* project) {
  if (!project || width < 0 || height < 0) return nullptr;
  ensureApplication();

  auto controller = new EngineViewControllerState;
  controller->engine = std::make_unique<EngineState>();
  EngineState* engine = controller->engine.get();
  engine->assets = resolveAgainstProgram(fromEngineChar(project->assets_path));
  engine->icu = resolveAgainstProgram(fromEngineChar(project->icu_data_path));
  engine->logic = resolveAgainstProgram(fromEngineChar(project->logic_library_path));
  std::vector<QByteArray> args;
  for (int i = 0; i < project->entry_point_argc && project->entry_point_argv; ++i) {
    const char* arg = project->entry_point_argv[i];
    args.emplace_back(arg ? arg : "");
    engine->arguments << QString::fromUtf8(args.back());
  }
  currentEngine = engine;
  trace(QStringLiteral("create %1x%2 args=%3").arg(width).arg(height).arg(engine->arguments.join('|')));

  if (!QFileInfo::exists(engine->icu))
    qWarning().noquote() << "engine: ICU data file not found:" << engine->icu;

  const QByteArray entryName = (project->entry_point && *project->entry_point)
                                   ? QByteArray(project->entry_point)
                                   : QByteArray(ENGINE_DEFAULT_ENTRY_POINT_NAME);
  engine->library = std::make_unique<QLibrary>(engine->logic);
  // The logic keeps process-wide objects until exit; it is never unloaded.
  engine->library->setLoadHints(QLibrary::PreventUnloadHint);
  EngineLogicEntryPoint entry = nullptr;
  if (engine->logic.isEmpty() || !engine->library->load()) {
    qWarning().noquote() << "engine: the logic library cannot be loaded:" << engine->logic
                         << engine->library->errorString();
  } else {
    entry = reinterpret_cast<EngineLogicEntryPoint>(engine->library->resolve(entryName.constData()));
    if (!entry)
      qWarning().noquote() << "engine: the logic library has no entry point" << entryName;
  }
  if (!entry) {
    trace(QStringLiteral("no view"));
    return controller;
  }

  auto* view = new EngineViewWidget(engine);
  engine->viewWidget = view;
  controller->view = std::make_unique<EngineViewState>();
  controller->view->widget = view;
  controller->view->nativeWindow = native_view::prepare(view, width, height);

  // The logic starts on the loop's next turn, once the host has registered its plugins.
  QTimer::singleShot(0, view, [engine, entry, args = std::move(args)]() mutable {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.constData());
    argv.push_back(nullptr);
    trace(QStringLiteral("start logic"));
    entry(static_cast<int>(args.size()), args.empty() ? nullptr : argv.data());
  });
  return controller;
}

void EngineViewControllerDestroy(EngineViewControllerRef controller) {
  if (!controller) return;
  trace(QStringLiteral("destroy"));
  EngineState* engine = controller->engine.get();
  if (currentEngine == engine) currentEngine = nullptr;
  if (engine && engine->viewWidget) delete engine->viewWidget.data();
  if (controller->view) native_view::release(controller->view->nativeWindow);
  delete controller;
}

EngineRef EngineViewControllerGetEngine(EngineViewControllerRef controller) {
  return controller ? controller->engine.get() : nullptr;
}

EngineViewRef EngineViewControllerGetView(EngineViewControllerRef controller) {
  return controller && controller->view && controller->view->widget ? controller->view.get()
                                                                      : nullptr;
}

void EngineViewControllerForceRedraw(EngineViewControllerRef controller) {
  if (!controller || !controller->engine) return;
  controller->engine->scheduleFrame();
}

bool EngineViewControllerHandleTopLevelMessage(EngineViewControllerRef controller, void* window,
                                               unsigned message, uintptr_t wparam,
                                               intptr_t lparam, intptr_t* result) {
  (void)controller, (void)window, (void)message, (void)wparam, (void)lparam, (void)result;
  // Qt's own window procedure sees the view's messages; none of the host's needs the engine.
  return false;
}

void* EngineViewGetNativeWindow(EngineViewRef view) {
  if (!view || !view->widget) return nullptr;
  return view->nativeWindow;
}

void EngineSetNextFrameCallback(EngineRef engine, EngineFrameCallback callback, void* user_data) {
  if (!engine) return;
  engine->frameCallback = callback;
  engine->frameUserData = user_data;
}

void EngineReloadSystemFonts(EngineRef engine) {
  if (!engine) return;
  trace(QStringLiteral("reload fonts"));
  QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::ApplicationFontChange));
  if (engine->viewWidget) engine->viewWidget->update();
}

EnginePluginRegistrarRef EngineGetPluginRegistrar(EngineRef engine, const char* plugin_name) {
  if (!engine) return nullptr;
  const QString name = QString::fromUtf8(plugin_name ? plugin_name : "");
  engine->registrations << name;
  trace(QStringLiteral("registrar %1").arg(name));
  engine->registrars.push_back(std::make_unique<EnginePluginRegistrarState>(engine, name));
  return engine->registrars.back().get();
}

}  // extern "C"
