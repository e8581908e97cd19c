// Shared pieces of the tests: a private preferences file, fake plugins on the real channel
// names, and waiting on the event loop.
#pragma once

#include "engine/channel.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// Opens the preferences store on a fresh file in a temporary folder.
class TempPreferences {
 public:
  TempPreferences();
  ~TempPreferences();
  QString path() const;
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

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

// Runs the event loop until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

}  // namespace testing_support
