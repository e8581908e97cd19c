// The application-wide payment state: whether the restaurant owes commissions and whether
// its debt disables the account. The dashboard's start check is its only writer; the
// dashboard's order list is its only reader.
#pragma once

#include "domain/api_result.h"
#include "domain/models/owning_model.h"
#include "presentation/framework/bloc.h"

#include <memory>
#include <optional>

class RestaurantPaymentState {
 public:
  virtual ~RestaurantPaymentState() = default;
  bool isOwing() const { return isOwing_; }
  bool isBlocked() const { return isBlocked_; }

 protected:
  RestaurantPaymentState(bool isOwing, bool isBlocked) : isOwing_(isOwing), isBlocked_(isBlocked) {}

 private:
  bool isOwing_;
  bool isBlocked_;
};

class RestaurantPaymentInitialState : public RestaurantPaymentState {
 public:
  RestaurantPaymentInitialState() : RestaurantPaymentState(false, false) {}
};

class RestaurantPaymentSetState : public RestaurantPaymentState {
 public:
  RestaurantPaymentSetState(bool isOwing, bool isBlocked) : RestaurantPaymentState(isOwing, isBlocked) {}
};

struct RestaurantPaymentEvent {
  virtual ~RestaurantPaymentEvent() = default;
};

struct setStatusEvent : RestaurantPaymentEvent {
  setStatusEvent(bool owing, bool blocked) : isOwing(owing), isBlocked(blocked) {}
  bool isOwing;
  bool isBlocked;
};

// Every event makes a new state object, so readers hear every event, also one that repeats
// the current values.
class RestaurantPaymentBloc : public Bloc<setStatusEvent, std::shared_ptr<const RestaurantPaymentState>> {
  Q_OBJECT
 public:
  RestaurantPaymentBloc();

 protected:
  void onEvent(const setStatusEvent& e) override;
};

// What an answer of "/restaurant/isOweningMoney" sets: owing when "debe" is 1, blocked when
// also the commissions reach 1.2 times the limit; neither for any other value or a failure.
setStatusEvent paymentStatusOf(const ApiResult<OwningModel>& answer);
