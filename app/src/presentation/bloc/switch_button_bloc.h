// The application-wide holder of the open flag. Every open/closed switch and the
// opening-hours page send it the flag; nothing reads its states.
#pragma once

#include "presentation/framework/bloc.h"

#include <memory>

struct SwitchButtonState {
  explicit SwitchButtonState(bool online) : online(online) {}
  virtual ~SwitchButtonState() = default;
  const bool online;
};
struct SwitchButtonInitialState : SwitchButtonState {
  // The flag reads false until the first SwitchStatusEvent has been handled.
  SwitchButtonInitialState() : SwitchButtonState(false) {}
};
struct SwitchButtonSetState : SwitchButtonState {
  explicit SwitchButtonSetState(bool online) : SwitchButtonState(online) {}
};

struct SwitchButtonEvent {
  // The virtual destructor also makes the type polymorphic, which the dynamic cast in onEvent
  // needs.
  virtual ~SwitchButtonEvent() = default;
};
struct SwitchStatusEvent : SwitchButtonEvent {
  explicit SwitchStatusEvent(bool online) : online(online) {}
  const bool online;
};

class SwitchButtonBloc
    : public Bloc<std::shared_ptr<const SwitchButtonEvent>, std::shared_ptr<const SwitchButtonState>> {
  Q_OBJECT
 public:
  SwitchButtonBloc() : Bloc(std::make_shared<SwitchButtonInitialState>()) {}

 protected:
  // A null event or one of another type casts to null and changes nothing. A status event makes a
  // new state even when the flag is unchanged, so true sent twice signals stateChanged twice.
  void onEvent(const std::shared_ptr<const SwitchButtonEvent>& event) override {
    if (auto status = std::dynamic_pointer_cast<const SwitchStatusEvent>(event))
      emitState(std::make_shared<SwitchButtonSetState>(status->online));
  }
};
