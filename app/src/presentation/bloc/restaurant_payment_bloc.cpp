#include "presentation/bloc/restaurant_payment_bloc.h"

RestaurantPaymentBloc::RestaurantPaymentBloc() : Bloc(std::make_shared<const RestaurantPaymentInitialState>()) {}

void RestaurantPaymentBloc::onEvent(const setStatusEvent& e) {
  emitState(std::make_shared<const RestaurantPaymentSetState>(e.isOwing, e.isBlocked));
}

setStatusEvent paymentStatusOf(const ApiResult<OwningModel>& answer) {
  if (answer.isFailure() || !answer.value().debe) return {false, false};
  const OwningModel& m = answer.value();
  // 1.2 times the limit, reaching it counts. Compared as ten times the commissions against
  // twelve times the limit: 1.2 has no exact binary form (1.2 * 3 is below 3.6).
  return {true, m.comisiones * 10.0 >= 12.0 * double(m.limite)};
}
