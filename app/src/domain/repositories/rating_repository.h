// The customers' reviews of the restaurant (rows 0 to 15).
#pragma once

#include "domain/api_result.h"
#include "domain/models/rating_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class RatingRepository {
 public:
  virtual ~RatingRepository() = default;
  // A new RatingRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<RatingRepository> create();

  virtual QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 restaurantId) = 0;
};
