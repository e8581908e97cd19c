// Real registrars from the engine's C interface, and calls on a channel that wait for the
// answer and count how many arrive.
#pragma once

#include "engine/channel.h"
#include "engine/engine_api.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace plugin_tests {

// An engine without a view: its logic library does not exist.
class EngineHarness {
 public:
  EngineHarness() {
    EngineProject project{};
    project.assets_path = "no-assets";
    project.icu_data_path = "no-icudtl.dat";
    project.logic_library_path = "no-such-logic-library.so";
    controller_ = EngineViewControllerCreate(200, 100, &project);
  }
  ~EngineHarness() { EngineViewControllerDestroy(controller_); }
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  EnginePluginRegistrarRef registrar(const char* name) const {
    return EngineGetPluginRegistrar(EngineViewControllerGetEngine(controller_), name);
  }
  void registerPlugin(EnginePluginRegisterFunction reg, const char* name) const { reg(registrar(name)); }

 private:
  EngineViewControllerRef controller_ = nullptr;
};

struct Reply {
  int answers = 0;
  engine::MethodReply reply;
  qint64 answeredAfterMs = -1;  // from the call to the first answer

  bool ok() const { return answers == 1 && reply.isSuccess(); }
  QString code() const { return reply.errorCode; }
  QVariant value() const { return reply.value; }
};

// Sends the call and runs the loop until it is answered (or the time is up: a limit for a
// call that never answers, far beyond any answer's own time), then a little longer so that a
// second answer would be counted.
inline Reply call(const QString& channel, const QString& method, const QVariant& args = {},
                  int timeoutMs = 20000) {
  auto state = std::make_shared<Reply>();
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  engine::MethodChannel(channel).invokeMethod(method, args, [state, since](const engine::MethodReply& r) {
    if (++state->answers > 1) return;
    state->reply = r;
    state->answeredAfterMs = since->elapsed();
  });
  testing_support::waitUntil([&] { return state->answers > 0; }, timeoutMs);
  QTest::qWait(30);
  return *state;
}

inline Reply call(const char* channel, const QString& method, const QVariant& args = {},
                  int timeoutMs = 20000) {
  return call(QString::fromLatin1(channel), method, args, timeoutMs);
}

}  // namespace plugin_tests
