// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/rating_remote_ds.h"
#include "domain/repositories/rating_repository.h"

#include <memory>

// Read-only repository: its one operation returns a list of ratings, and nothing is stored between
// calls.
class RatingRepositoryImpl : public RatingRepository {
 public:
  RatingRepositoryImpl(std::shared_ptr<RatingRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 restaurantId) override;

 private:
  // Must be non-null; the lambda in getRating dereferences its copy without a test.
  std::shared_ptr<RatingRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
