/*
 * Declares an implementation of the AddressRemoteDS interface around one shared BackendApi. Its
 * methods hand back tasks, so a caller has to co_await them before it has a result.
 */
#pragma once

#include "data/datasources/address_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class AddressRemoteDSImpl : public AddressRemoteDS {
 public:
  /* Called with no argument, it builds a BackendApi for this object alone; pass one in to share
     it. */
  explicit AddressRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address) override;
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip) override;
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(
      qint64 userId, QString text, qint64 skip) override;
  QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id) override;
  QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
