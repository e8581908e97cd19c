/*
 * Fetches a restaurant's ratings through RatingRemoteDS, with backend::whenConnected choosing
 * between the remote call and a ready-made offline failure.
 */
#include "data/repositories/rating_repository_impl.h"

#include "data/datasources/rating_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Builds a separate data source and NetworkInfo on each call, so callers that want to share one
// repository must keep the returned pointer.
std::shared_ptr<RatingRepository> RatingRepository::create() {
  return std::make_shared<RatingRepositoryImpl>(std::make_shared<RatingRemoteDSImpl>(),
                                                std::make_shared<NetworkInfo>());
}

RatingRepositoryImpl::RatingRepositoryImpl(std::shared_ptr<RatingRemoteDS> remote,
                                           std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<RatingModel>>> RatingRepositoryImpl::getRating(qint64 restaurantId) {
  // The lambda owns copies of the pointer and the id, since both this object and the parameter may
  // be gone when it runs.
  return backend::whenConnected(network_, backend::offlineFailure<QList<RatingModel>>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getRating(restaurantId);
                                });
}
