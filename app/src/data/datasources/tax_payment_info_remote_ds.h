// The bank accounts of the restaurant's city for paying commissions by transfer or deposit.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/tax_payment_info_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class TaxPaymentInfoRemoteDS {
 public:
  virtual ~TaxPaymentInfoRemoteDS() = default;
  virtual QCoro::Task<ApiResult<TaxPaymentInfoModel>> getPaymentInfo(qint64 taxId) = 0;
};
