/*
 * Runs each place search as a coroutine, using a generation number to tell the newest search from
 * overtaken ones.
 */
#include "presentation/bloc/location_bloc.h"

#include "core/debug_print.h"
#include "core/services/geolocation_service.h"

#include <QPointer>

QCoro::Task<> LocationBloc::findLocations(QString query) {
  debugPrint(query);
  actualQuery_ = query;
  results_ = {};
  const int generation = ++generation_;
  QPointer<LocationBloc> self(this);
  QList<LocationResultsModel> found;
  if (query.size() <= 2) {
    // Too short to search.
  } else if (query.startsWith(QLatin1String("http"))) {
    found = co_await GeolocationService::getLocationFromGoogleMapsUrl(query);
  } else {
    found = co_await GeolocationService::getLocations(query);
  }
  // The bloc may be destroyed during the wait, so self is tested first; search 1 resuming when
  // generation_ is 2 drops its places.
  if (!self || generation != self->generation_) co_return;
  self->results_ = std::move(found);
  self->notifyListeners();
}
