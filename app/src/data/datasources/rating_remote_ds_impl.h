/*
 * Declares the review lookup over a shared BackendApi; one is created by default if the
 * constructor is given none.
 */
#pragma once

#include "data/datasources/rating_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RatingRemoteDSImpl : public RatingRemoteDS {
 public:
  explicit RatingRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 restaurantId) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
