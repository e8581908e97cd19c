// Shared pieces of the tests: a private preferences file, fake plugins on the real channel
// names, and waiting on the event loop.
#pragma once

#include "engine/channel.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <memory>
#include <vector>

namespace testing_support {

// Opens the preferences store on a fresh file in a temporary folder, and points
// RESTAURANT_PREFS_FILE at it while it lives, so that code that opens the store again by
// itself (the logic's entry point) stays on the temporary file too.
class TempPreferences {
 public:
  TempPreferences();
  ~TempPreferences();
  QString path() const;
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  std::optional<QByteArray> previousEnv_;
};

// Marks every start-up reminder of the dashboard as shown just now, so a dashboard a test
// signs in to opens no dialog over itself, whatever the date.
void noStartupRemindersDue();

// The PNG file bytes of an image.
QByteArray pngOf(const QImage& image);

// Records calls on a channel and answers them with a scripted function.
class FakeChannel {
 public:
  using Answer = std::function<void(const engine::MethodCall&, engine::MethodResult&)>;
  FakeChannel(QString name, Answer answer = {});
  ~FakeChannel();
  FakeChannel(const FakeChannel&) = delete;
  FakeChannel& operator=(const FakeChannel&) = delete;

  const std::vector<engine::MethodCall>& calls() const { return *calls_; }
  QStringList methods() const;
  void setAnswer(Answer answer) { *answer_ = std::move(answer); }

 private:
  QString name_;
  std::shared_ptr<std::vector<engine::MethodCall>> calls_;
  std::shared_ptr<Answer> answer_;
};

// The plugins that the logic needs at start, answering like the real ones would on a
// machine without sound, location or browser: audio accepts everything, the URL launcher
// records and answers true.
class FakePlatform {
 public:
  FakePlatform();
  FakeChannel audio;
  FakeChannel urlLauncher;
  FakeChannel geolocation;
  FakeChannel permissions;
  FakeChannel share;
  FakeChannel fileSelector;
};

// Runs the event loop until the predicate holds or the time is up. The wait is for the state:
// the default bound only keeps a state that never comes from holding the run, long enough
// for a machine whose every core is busy.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 20000);

// How long a test waits at most for a helper process of its own (the stand-in, a sound
// server) to come up or to end: a guard that keeps the reason, far past any start on a busy
// machine. A start is waited for as an event, never timed.
inline constexpr int kHelperStartGuardMs = 120000;

// Waits for a task on the event loop and gives its value, or throws what it threw.
// (QCoro::waitFor never returns when the task throws.) Throws std::runtime_error on time-out.
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 15000) {
  struct Outcome {
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  };
  auto outcome = std::make_shared<Outcome>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome> o) -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await t;
        o->value = true;
      } else {
        o->value = co_await t;
      }
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  if (!waitUntil([&] { return outcome->done; }, timeoutMs)) throw std::runtime_error("the task did not finish in time");
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

}  // namespace testing_support
