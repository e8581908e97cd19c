// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_coupons_remote_ds.h"
#include "domain/repositories/restaurant_coupons_repository.h"

#include <memory>

// Implements RestaurantCouponsRepository on top of a replaceable data source. Apart from the list
// query, its operations return one RestaurantCouponsModel inside an ApiResult, deletion and
// closing included.
class RestaurantCouponsRepositoryImpl : public RestaurantCouponsRepository {
 public:
  RestaurantCouponsRepositoryImpl(std::shared_ptr<RestaurantCouponsRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  // The strings are taken by value, so the caller's own variables need not outlive the call.
  QCoro::Task<ApiResult<RestaurantCouponsModel>> createCoupon(qint64 restaurantId, QString couponCode,
                                                              qint64 discount, QString expireDate, qint64 limitUsers,
                                                              int visible) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> updateCoupon(qint64 id, QString couponCode, qint64 discount,
                                                              QString expireDate, qint64 limitUsers, int visible) override;
  QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> getCouponsbyRestaurantId(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> deleteCoupon(qint64 id) override;
  QCoro::Task<ApiResult<RestaurantCouponsModel>> closeCoupon(qint64 id) override;

 private:
  // Shared ownership lets a request's lambda hold the data source independently of this object.
  std::shared_ptr<RestaurantCouponsRemoteDS> remote_;
  // Handed to backend::whenConnected by each operation; the request lambdas do not capture it.
  std::shared_ptr<NetworkInfo> network_;
};
