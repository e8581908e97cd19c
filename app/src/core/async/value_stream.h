// Streams of values on the event loop. A ValueStream keeps its latest value and gives it to
// each new listener first; a BroadcastStream only passes values on. Listeners are called on
// a later turn, in order, and dropped once their context object is gone (a stream that lives as
// long as the program keeps no entry for each page that once listened).
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <typename T>
class BroadcastStream {
 public:
  void listen(QObject* context, std::function<void(const T&)> fn) {
    dropGone();
    listeners_->push_back(Listener{QPointer<QObject>(context), std::move(fn)});
  }
  void add(const T& value) {
    dropGone();
    auto listeners = listeners_;
    for (const Listener& l : *listeners) deliver(l, value);
  }
  size_t listenerCount() const { return listeners_->size(); }

 protected:
  struct Listener {
    QPointer<QObject> context;
    std::function<void(const T&)> fn;
  };
  void dropGone() {
    std::erase_if(*listeners_, [](const Listener& l) { return !l.context; });
  }
  static void deliver(const Listener& l, const T& value) {
    if (!l.context) return;
    QTimer::singleShot(0, l.context.data(), [fn = l.fn, value] { fn(value); });
  }
  std::shared_ptr<std::vector<Listener>> listeners_ = std::make_shared<std::vector<Listener>>();
};

template <typename T>
class ValueStream : public BroadcastStream<T> {
 public:
  ValueStream() = default;
  explicit ValueStream(T initial) : latest_(std::move(initial)) {}

  void add(const T& value) {
    latest_ = value;
    BroadcastStream<T>::add(value);
  }
  std::optional<T> value() const { return latest_; }

  void listen(QObject* context, std::function<void(const T&)> fn) {
    this->dropGone();
    typename BroadcastStream<T>::Listener l{QPointer<QObject>(context), std::move(fn)};
    if (latest_) BroadcastStream<T>::deliver(l, *latest_);
    this->listeners_->push_back(std::move(l));
  }

 private:
  std::optional<T> latest_;
};
