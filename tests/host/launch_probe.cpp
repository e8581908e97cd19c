// A stand-in logic library for the launcher's tests: reports what the engine and the host
// handed it, then closes the window once it has been shown.
#include "engine/engine.h"
#include "engine/engine_api.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>

namespace {

// Filled in two steps, at the logic's start and at the window's show. The file is rewritten whole,
// so the second write keeps the facts of the first.
QJsonObject report;

void writeReport() {
  QFile f(qEnvironmentVariable("PROBE_OUT"));
  if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(report).toJson());
}

QWidget* mainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QLatin1String("restaurant")) return w;
  return nullptr;
}

// Waits for the window's show event, adds that to the report and then closes the window, which
// lets the launcher's process come to its end.
class ShowWatcher : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* w = static_cast<QWidget*>(o);
      report.insert(QStringLiteral("shown"), true);
      report.insert(QStringLiteral("shownVisible"), w->isVisible());
      writeReport();
      // The delay lets the show event finish before the close, and with w as context the call is
      // dropped if the window is destroyed first. With PROBE_KEEP_OPEN set, to whatever value, the
      // window stays.
      if (!qEnvironmentVariableIsSet("PROBE_KEEP_OPEN")) QTimer::singleShot(50, w, [w] { w->close(); });
    }
    // The event is observed, not consumed, so the window still handles it.
    return false;
  }
};

}  // namespace

extern "C" ENGINE_PLUGIN_EXPORT int engine_logic_main(int argc, const char** argv) {
  QJsonArray args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromUtf8(argv[i]));
  report.insert(QStringLiteral("args"), args);
  report.insert(QStringLiteral("argvNull"), argv == nullptr);
  engine::Engine* engine = engine::Engine::current();
  report.insert(QStringLiteral("plugins"), QJsonArray::fromStringList(engine->pluginRegistrations()));
  report.insert(QStringLiteral("viewWidth"), engine->view()->width());
  report.insert(QStringLiteral("viewHeight"), engine->view()->height());
  if (QWidget* w = mainWindow()) {
    report.insert(QStringLiteral("title"), w->windowTitle());
    report.insert(QStringLiteral("x"), w->x());
    report.insert(QStringLiteral("y"), w->y());
    report.insert(QStringLiteral("width"), w->width());
    report.insert(QStringLiteral("height"), w->height());
    report.insert(QStringLiteral("visibleAtStart"), w->isVisible());
    // Installed before setContent below, so that a show brought on by the content is not missed.
    w->installEventFilter(new ShowWatcher);
  }
  // Written here too, so a run whose window is not shown still leaves a report, without the
  // "shown" key.
  writeReport();
  auto* content = new QLabel(QStringLiteral("probe"));
  engine->setContent(content);
  return 0;
}
