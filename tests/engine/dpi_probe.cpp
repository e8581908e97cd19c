// Asks the engine's C interface for the DPI before anything of Qt exists, as a host does
// before its first view controller, and checks the answer against EXPECTED_DPI.
#include "engine/engine_api.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main() {
  const unsigned expected = static_cast<unsigned>(std::atoi(std::getenv("EXPECTED_DPI") ? std::getenv("EXPECTED_DPI") : "0"));
  int failures = 0;
  auto check = [&](const char* what, unsigned got) {
    std::printf("%s: %u (expected %u)\n", what, got, expected);
    if (got != expected) ++failures;
  };

  if (QCoreApplication::instance()) return 2;  // the point is to ask before any exists
  check("first call, primary screen", EngineGetDpiForMonitor(nullptr));

  // The given monitor is a screen of the process; something else means the primary screen.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !app->primaryScreen()) {
    std::printf("no screens after the first call\n");
    return 1;
  }
  check("the primary screen by handle", EngineGetDpiForMonitor(app->primaryScreen()));
  int unknown = 0;
  check("an unknown handle", EngineGetDpiForMonitor(&unknown));
  return failures == 0 ? 0 : 1;
}
