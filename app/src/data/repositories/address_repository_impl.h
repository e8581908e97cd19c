// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/address_remote_ds.h"
#include "domain/repositories/address_repository.h"

#include <memory>

// Holds nothing but the two shared pointers. An operation copies both into its task, so a call
// under way can finish after the repository is gone.
class AddressRepositoryImpl : public AddressRepository {
 public:
  // Neither pointer may be null: the operations call through both without a check.
  AddressRepositoryImpl(std::shared_ptr<AddressRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address) override;
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip) override;
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(
      qint64 userId, QString text, qint64 skip) override;
  QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id) override;
  QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId) override;

 private:
  std::shared_ptr<AddressRemoteDS> remote_;
  // Asked again for each operation; this class stores no earlier answer.
  std::shared_ptr<NetworkInfo> network_;
};
