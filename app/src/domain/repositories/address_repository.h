// The restaurant's book of saved delivery addresses, ten to a page.
#pragma once

#include "domain/api_result.h"
#include "domain/models/address_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class AddressRepository {
 public:
  virtual ~AddressRepository() = default;
  // A new AddressRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<AddressRepository> create();

  // The address's id is not sent.
  virtual QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address) = 0;
  virtual QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip) = 0;
  virtual QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(
      qint64 userId, QString text, qint64 skip) = 0;
  // The first element of the reply's "data" array (an empty array fails the task).
  virtual QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id) = 0;
  // The first element of the reply's "data" array (an empty array fails the task).
  virtual QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId) = 0;
};
