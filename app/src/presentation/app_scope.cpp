/*
 * Each lookup builds its object on the first call and returns that same one afterwards, so the
 * references stay good until the scope is destroyed.
 */
#include "presentation/app_scope.h"

#include "core/services/socket_service.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/bloc/restaurant_payment_bloc.h"
#include "presentation/bloc/switch_button_bloc.h"

namespace {
AppScope* rootScope = nullptr;
}

AppScope::AppScope(QWidget* parent) : QWidget(parent) {
  if (!rootScope) rootScope = this;
}

AppScope::~AppScope() {
  // Disposed in the reverse order of the stacking: the switch holder is innermost.
  if (switch_) switch_->close();
  // Both blocs are closed before anything is freed: closing drops their queued events and stops
  // further states.
  if (payment_) payment_->close();
  switch_.reset();
  payment_.reset();
  location_.reset();
  socket_.reset();
  if (rootScope == this) rootScope = nullptr;
}

AppScope* AppScope::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* scope = qobject_cast<AppScope*>(const_cast<QWidget*>(w))) return scope;
  // Reached for a null widget or one with no scope among its parents; null when no scope is
  // registered.
  return rootScope;
}

// Has an effect only before the first socketService() call, because a service already made is
// kept.
void AppScope::setSocketServiceFactory(std::function<std::unique_ptr<SocketService>()> factory) {
  socketFactory_ = std::move(factory);
}

SocketService& AppScope::socketService() {
  if (!socket_) socket_ = socketFactory_ ? socketFactory_() : std::make_unique<SocketService>();
  return *socket_;
}

LocationBloc& AppScope::locationBloc() {
  if (!location_) location_ = std::make_unique<LocationBloc>();
  return *location_;
}

RestaurantPaymentBloc& AppScope::restaurantPaymentBloc() {
  if (!payment_) payment_ = std::make_unique<RestaurantPaymentBloc>();
  return *payment_;
}

SwitchButtonBloc& AppScope::switchButtonBloc() {
  if (!switch_) switch_ = std::make_unique<SwitchButtonBloc>();
  return *switch_;
}
