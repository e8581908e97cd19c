// The customers' reviews of the restaurant (rows 0 to 15).
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/rating_repository.h"

#include <memory>

class RatingProvider {
 public:
  RatingProvider();
  explicit RatingProvider(std::shared_ptr<RatingRepository> repository);

  QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 restaurantId);

 private:
  std::shared_ptr<RatingRepository> repository_;
};
