// The restaurant's discount coupons.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/restaurant_coupons_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Creating takes the restaurant's id, while updating, deleting and closing take the coupon's own
// id. Both are qint64, so the compiler cannot catch a mix-up.
class RestaurantCouponsRemoteDS {
 public:
  virtual ~RestaurantCouponsRemoteDS() = default;
  virtual QCoro::Task<ApiResult<RestaurantCouponsModel>> createCoupon(
      qint64 restaurantId, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) = 0;
  // There is no partial update: every editable value is passed, so unchanged ones must be given
  // again.
  virtual QCoro::Task<ApiResult<RestaurantCouponsModel>> updateCoupon(
      qint64 id, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) = 0;
  virtual QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> getCouponsbyRestaurantId(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantCouponsModel>> deleteCoupon(qint64 id) = 0;
  // Separate from deleteCoupon, with its own endpoint, though both take the same argument.
  virtual QCoro::Task<ApiResult<RestaurantCouponsModel>> closeCoupon(qint64 id) = 0;
};
