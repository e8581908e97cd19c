/*
 * Declares the coupon operations over one shared BackendApi. The object keeps no coupons, so a
 * list fetched earlier does not reflect a later create, update, delete or close until it is
 * fetched again.
 */
#pragma once

#include "data/datasources/restaurant_coupons_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantCouponsRemoteDSImpl : public RestaurantCouponsRemoteDS {
 public:
  /* Pass an existing BackendApi to share it; the default builds a new one for each object. */
  explicit RestaurantCouponsRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<RestaurantCouponsModel>> createCoupon(qint64 restaurantId, QString couponCode,
                                                              qint64 discount, QString expireDate, qint64 limitUsers,
                                                              int visible) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> updateCoupon(qint64 id, QString couponCode, qint64 discount,
                                                              QString expireDate, qint64 limitUsers, int visible) override;
  QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> getCouponsbyRestaurantId(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> deleteCoupon(qint64 id) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> closeCoupon(qint64 id) override;

 private:
  /* Copied into every task that is started, so pending calls do not depend on this object
     surviving. */
  std::shared_ptr<backend::BackendApi> api_;
};
