// The application-wide payment state: whether the restaurant owes commissions and whether
// its debt blocks it.
#pragma once

#include "presentation/framework/bloc.h"

struct RestaurantPaymentState {
  bool owing = false;
  bool blocked = false;
};

struct RestaurantPaymentEvent {
  bool owing = false;
  bool blocked = false;
};

class RestaurantPaymentBloc : public Bloc<RestaurantPaymentEvent, RestaurantPaymentState> {
  Q_OBJECT
 public:
  RestaurantPaymentBloc() : Bloc(RestaurantPaymentState{}) {}

 protected:
  void onEvent(const RestaurantPaymentEvent& e) override { emitState({e.owing, e.blocked}); }
};
