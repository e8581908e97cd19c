// Small helpers for QCoro tasks.
#pragma once

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <coroutine>
#include <exception>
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

// Runs `work` on a worker thread and resumes with its value on the thread of the event loop;
// what it throws is thrown here. For work that would keep the window from answering (a long
// reply read). `work` must touch nothing the event loop's thread uses meanwhile.
template <typename T>
QCoro::Task<T> runAside(std::function<T()> work) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
  };
  typename Callback<std::shared_ptr<Outcome>>::Start start = [work = std::move(work)](auto done) mutable {
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)]() mutable {
      auto outcome = std::make_shared<Outcome>();
      try {
        outcome->value.emplace(work());
      } catch (...) {
        outcome->error = std::current_exception();
      }
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
    });
  };
  const std::shared_ptr<Outcome> outcome = co_await Callback<std::shared_ptr<Outcome>>(std::move(start));
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(*outcome->value);
}

// Drops `value` on a worker thread: freeing thousands of rows takes milliseconds the window
// needs. Nothing else may change what `value` holds meanwhile (a Qt container shared with
// others only loses a reference).
template <typename T>
void releaseAside(T value) {
  QThreadPool::globalInstance()->start([value = std::move(value)]() mutable { T gone = std::move(value); });
}

}  // namespace async
