/*
 * Fetches the recorded uses of one coupon through the remote data source, after the network check,
 * and passes the result on as it comes.
 */
#include "data/repositories/coupon_used_repository_impl.h"

#include "data/datasources/coupon_used_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Each repository made here gets its own data source and NetworkInfo.
std::shared_ptr<CouponUsedRepository> CouponUsedRepository::create() {
  return std::make_shared<CouponUsedRepositoryImpl>(std::make_shared<CouponUsedRemoteDSImpl>(),
                                                    std::make_shared<NetworkInfo>());
}

CouponUsedRepositoryImpl::CouponUsedRepositoryImpl(std::shared_ptr<CouponUsedRemoteDS> remote,
                                                   std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<CouponUsedModel>>> CouponUsedRepositoryImpl::getCouponUsed(qint64 couponId) {
  // The lambda owns copies of remote_ and couponId, so it needs neither this object nor its
  // parameters later.
  return backend::whenConnected(network_, backend::offlineFailure<QList<CouponUsedModel>>(),
                                [remote = remote_, couponId] {
                                  return remote->getCouponUsed(couponId);
                                });
}
