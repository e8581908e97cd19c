// Which orders used a coupon.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/coupon_used_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class CouponUsedRemoteDS {
 public:
  virtual ~CouponUsedRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId) = 0;
};
