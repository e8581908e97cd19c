// The customers' reviews of the restaurant (rows 0 to 15).
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/rating_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class RatingRemoteDS {
 public:
  virtual ~RatingRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 restaurantId) = 0;
};
