// The restaurant's book of saved delivery addresses, ten to a page.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/address_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class AddressRemoteDS {
 public:
  virtual ~AddressRemoteDS() = default;
  virtual QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address) = 0;
  virtual QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip) = 0;
  virtual QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(
      qint64 userId, QString text, qint64 skip) = 0;
  virtual QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id) = 0;
  virtual QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId) = 0;
};
