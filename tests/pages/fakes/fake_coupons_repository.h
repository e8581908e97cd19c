// The coupon repositories scripted: the restaurant's coupons, the coupons it ended and
// deleted, and the orders that used a coupon, every call written down in its script.
#pragma once

#include "domain/repositories/coupon_used_repository.h"
#include "domain/repositories/restaurant_coupons_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

// Plays the two sides of the coupon pages from memory: one fake holds a restaurant's coupons, the
// other the uses of a coupon. Calls end in scripted with a log line and a success value; the reads
// hand out a copy of list, and the writes leave list as it was. The two fakes have separate
// scripts unless a test passes the same one to both, which puts their calls in a single log.
class FakeCouponsRepository : public RestaurantCouponsRepository {
 public:
  explicit FakeCouponsRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  QList<RestaurantCouponsModel> list;
  // Ids in the order of the calls, repeats included; ending a coupon and deleting it are kept
  // apart.
  QList<qint64> closed, deleted;
  int reads() const { return script->count(QStringLiteral("getCouponsbyRestaurantId")); }

  // The answer is an empty model, not the coupon described by the arguments, and list does not
  // grow. Each arg fills the lowest marker left, so the chain must keep the order of the text:
  // restaurant 57, discount 15 and limit 100 stand first, third and fifth.
  QCoro::Task<ApiResult<RestaurantCouponsModel>> createCoupon(qint64 restaurantId, QString code, qint64 discount,
                                                              QString expireDate, qint64 limitUsers, int visible) override {
    return scripted(script, QStringLiteral("createCoupon"),
                    QStringLiteral("createCoupon %1 %2 %3 %4 %5 %6")
                        .arg(restaurantId)
                        .arg(bracketed(code))
                        .arg(discount)
                        .arg(expireDate)
                        .arg(limitUsers)
                        .arg(visible),
                    ApiResult<RestaurantCouponsModel>::success({}));
  }
  // Same layout as createCoupon, but the first number is the coupon's id instead of the
  // restaurant's.
  QCoro::Task<ApiResult<RestaurantCouponsModel>> updateCoupon(qint64 id, QString code, qint64 discount, QString expireDate,
                                                              qint64 limitUsers, int visible) override {
    return scripted(script, QStringLiteral("updateCoupon"),
                    QStringLiteral("updateCoupon %1 %2 %3 %4 %5 %6")
                        .arg(id)
                        .arg(bracketed(code))
                        .arg(discount)
                        .arg(expireDate)
                        .arg(limitUsers)
                        .arg(visible),
                    ApiResult<RestaurantCouponsModel>::success({}));
  }
  // The restaurant id reaches the log only; list is not filtered by it.
  QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> getCouponsbyRestaurantId(qint64 restaurantId) override {
    return scripted(script, QStringLiteral("getCouponsbyRestaurantId"),
                    QStringLiteral("getCouponsbyRestaurantId %1").arg(restaurantId),
                    ApiResult<QList<RestaurantCouponsModel>>::success(list));
  }
  QCoro::Task<ApiResult<RestaurantCouponsModel>> deleteCoupon(qint64 id) override {
    deleted << id;
    return scripted(script, QStringLiteral("deleteCoupon"), QStringLiteral("deleteCoupon %1").arg(id),
                    ApiResult<RestaurantCouponsModel>::success({}));
  }
  QCoro::Task<ApiResult<RestaurantCouponsModel>> closeCoupon(qint64 id) override {
    closed << id;
    return scripted(script, QStringLiteral("closeCoupon"), QStringLiteral("closeCoupon %1").arg(id),
                    ApiResult<RestaurantCouponsModel>::success({}));
  }
};

class FakeCouponUsedRepository : public CouponUsedRepository {
 public:
  explicit FakeCouponUsedRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  QList<CouponUsedModel> list;
  int reads() const { return script->count(QStringLiteral("getCouponUsed")); }

  // Answers the same list for every coupon, so a test with several coupons tells the reads apart
  // by the id in the log.
  QCoro::Task<ApiResult<QList<CouponUsedModel>>> getCouponUsed(qint64 couponId) override {
    return scripted(script, QStringLiteral("getCouponUsed"), QStringLiteral("getCouponUsed %1").arg(couponId),
                    ApiResult<QList<CouponUsedModel>>::success(list));
  }
};

}  // namespace testing_support
