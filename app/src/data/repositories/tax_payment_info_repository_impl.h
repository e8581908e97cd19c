// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/tax_payment_info_remote_ds.h"
#include "domain/repositories/tax_payment_info_repository.h"

#include <memory>

// Declares the repository for payment information looked up by tax id. It has a single read
// operation and stores no reply, so asking twice for the same id makes two requests when online.
class TaxPaymentInfoRepositoryImpl : public TaxPaymentInfoRepository {
 public:
  TaxPaymentInfoRepositoryImpl(std::shared_ptr<TaxPaymentInfoRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<TaxPaymentInfoModel>> getPaymentInfo(qint64 taxId) override;

 private:
  std::shared_ptr<TaxPaymentInfoRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
