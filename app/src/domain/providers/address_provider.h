// The restaurant's book of saved delivery addresses, ten to a page.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/address_repository.h"

#include <memory>

class AddressProvider {
 public:
  AddressProvider();
  explicit AddressProvider(std::shared_ptr<AddressRepository> repository);

  // The address's id is not sent.
  QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address);
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip);
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(qint64 userId, QString text, qint64 skip);
  // The first element of the reply's "data" array (an empty array fails the task).
  QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id);
  // The first element of the reply's "data" array (an empty array fails the task).
  QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId);

 private:
  std::shared_ptr<AddressRepository> repository_;
};
