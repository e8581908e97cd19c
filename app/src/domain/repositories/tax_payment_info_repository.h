// The bank accounts of the restaurant's city for paying commissions by transfer or deposit.
#pragma once

#include "domain/api_result.h"
#include "domain/models/tax_payment_info_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class TaxPaymentInfoRepository {
 public:
  virtual ~TaxPaymentInfoRepository() = default;
  // A new TaxPaymentInfoRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<TaxPaymentInfoRepository> create();

  virtual QCoro::Task<ApiResult<TaxPaymentInfoModel>> getPaymentInfo(qint64 taxId) = 0;
};
