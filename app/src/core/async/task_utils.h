// Small helpers for QCoro tasks.
#pragma once

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QString>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace async {

// Runs a task nobody awaits. QCoro drops such a task's exception silently, so it is printed.
void fireAndForget(QCoro::Task<> task, QString what = {});

template <typename T>
void fireAndForget(QCoro::Task<T> task, QString what = {}) {
  fireAndForget([](QCoro::Task<T> t) -> QCoro::Task<> { co_await t; }(std::move(task)), std::move(what));
}

// A pause on the event loop.
inline QCoro::Task<> delay(std::chrono::milliseconds ms) { co_await QCoro::sleepFor(ms); }

// Awaits a callback-style operation: start(done) must call done(value) exactly once, now or
// on a later turn of the event loop.
template <typename T>
class Callback {
 public:
  using Start = std::function<void(std::function<void(T)>)>;
  explicit Callback(Start start) : start_(std::move(start)) {}

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> handle) {
    auto state = state_;
    start_([state](T value) {
      state->value.emplace(std::move(value));
      if (state->handle) {
        auto h = std::exchange(state->handle, {});
        h.resume();
      }
    });
    if (state->value) return false;  // answered at once: no suspension
    state->handle = handle;
    return true;
  }
  T await_resume() { return std::move(*state_->value); }

 private:
  struct State {
    std::optional<T> value;
    std::coroutine_handle<> handle;
  };
  Start start_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace async
