/*
 * Puts the connectivity step in front of the address data source. Each operation gives
 * whenConnected the network check, a ready-made offline failure and a lambda with the remote call,
 * which runs only if the check says connected. What the data source answers is passed on
 * unchanged.
 */
#include "data/repositories/address_repository_impl.h"

#include "data/datasources/address_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// The factory lets callers work with the abstract type alone. Each call makes a new data source
// and a new NetworkInfo.
std::shared_ptr<AddressRepository> AddressRepository::create() {
  return std::make_shared<AddressRepositoryImpl>(std::make_shared<AddressRemoteDSImpl>(),
                                                 std::make_shared<NetworkInfo>());
}

AddressRepositoryImpl::AddressRepositoryImpl(std::shared_ptr<AddressRemoteDS> remote,
                                             std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<AddressModel>> AddressRepositoryImpl::createAddress(AddressModel address) {
  // This method is no coroutine: it returns the task of whenConnected, which keeps the lambda in
  // its frame. The captures must therefore be copies, as a reference to a parameter would dangle
  // once this method returns.
  return backend::whenConnected(network_, backend::offlineFailure<AddressModel>(),
                                [remote = remote_, address] {
                                  return remote->createAddress(address);
                                });
}

QCoro::Task<ApiResult<QList<AddressModel>>> AddressRepositoryImpl::getAddressbyUserId(qint64 userId, qint64 skip) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<AddressModel>>(),
                                [remote = remote_, userId, skip] {
                                  return remote->getAddressbyUserId(userId, skip);
                                });
}

QCoro::Task<ApiResult<QList<AddressModel>>> AddressRepositoryImpl::getAddressbyUserIdandText(
    qint64 userId, QString text, qint64 skip) {
  // skip goes to the data source as given; no range is checked here.
  return backend::whenConnected(network_, backend::offlineFailure<QList<AddressModel>>(),
                                [remote = remote_, userId, text, skip] {
                                  return remote->getAddressbyUserIdandText(userId, text, skip);
                                });
}

QCoro::Task<ApiResult<AddressModel>> AddressRepositoryImpl::deleteAddress(qint64 id) {
  return backend::whenConnected(network_, backend::offlineFailure<AddressModel>(),
                                [remote = remote_, id] {
                                  return remote->deleteAddress(id);
                                });
}

QCoro::Task<ApiResult<AddressModel>> AddressRepositoryImpl::setDefaultAddress(qint64 id, qint64 userId) {
  // id and userId have the same type, so a swap in the call below would compile unnoticed.
  return backend::whenConnected(network_, backend::offlineFailure<AddressModel>(),
                                [remote = remote_, id, userId] {
                                  return remote->setDefaultAddress(id, userId);
                                });
}
