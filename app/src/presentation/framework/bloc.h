// Event-driven state holders: events go in one at a time, on a later turn of the event loop,
// and every state they produce is emitted in order.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>

class BlocBase : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void stateChanged();
};

template <typename Event, typename State>
class Bloc : public BlocBase {
 public:
  explicit Bloc(State initial) : state_(std::move(initial)) {}

  const State& state() const { return state_; }

  void add(Event event) {
    if (closed_) return;
    queue_.push_back(std::move(event));
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { drain(); });
  }

  void close() {
    closed_ = true;
    queue_.clear();
  }
  bool isClosed() const { return closed_; }

 protected:
  virtual void onEvent(const Event& event) = 0;
  void emitState(State state) {
    if (closed_) return;
    state_ = std::move(state);
    emit stateChanged();
  }

 private:
  void drain() {
    scheduled_ = false;
    while (!queue_.empty() && !closed_) {
      Event e = std::move(queue_.front());
      queue_.pop_front();
      onEvent(e);
    }
  }

  State state_;
  std::deque<Event> queue_;
  bool scheduled_ = false;
  bool closed_ = false;
};
