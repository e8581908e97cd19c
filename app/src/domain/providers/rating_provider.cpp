/*
 * Reads a restaurant's reviews through the repository and returns the result unchanged, keeping no
 * list between calls.
 */
#include "domain/providers/rating_provider.h"

RatingProvider::RatingProvider() : RatingProvider(RatingRepository::create()) {}

RatingProvider::RatingProvider(std::shared_ptr<RatingRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<RatingModel>>> RatingProvider::getRating(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getRating(restaurantId);
}
