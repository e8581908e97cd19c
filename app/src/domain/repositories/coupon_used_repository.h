// Which orders used a coupon.
#pragma once

#include "domain/api_result.h"
#include "domain/models/coupon_used_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class CouponUsedRepository {
 public:
  virtual ~CouponUsedRepository() = default;
  // A new CouponUsedRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<CouponUsedRepository> create();

  virtual QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId) = 0;
};
