// The restaurant's discount coupons.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/restaurant_coupons_repository.h"

#include <memory>

class RestaurantCouponsProvider {
 public:
  RestaurantCouponsProvider();
  explicit RestaurantCouponsProvider(std::shared_ptr<RestaurantCouponsRepository> repository);

  // "type" always goes as "Ambos".
  QCoro::Task<ApiResult<RestaurantCouponsModel>> createCoupon(qint64 restaurantId, QString couponCode,
                                                              qint64 discount, QString expireDate, qint64 limitUsers,
                                                              int visible);
  // "type" always goes as "Ambos".
  QCoro::Task<ApiResult<RestaurantCouponsModel>> updateCoupon(qint64 id, QString couponCode, qint64 discount,
                                                              QString expireDate, qint64 limitUsers, int visible);
  QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> getCouponsbyRestaurantId(qint64 restaurantId);
  QCoro::Task<ApiResult<RestaurantCouponsModel>> deleteCoupon(qint64 id);
  // The backend ends the coupon's validity at once.
  QCoro::Task<ApiResult<RestaurantCouponsModel>> closeCoupon(qint64 id);

 private:
  std::shared_ptr<RestaurantCouponsRepository> repository_;
};
