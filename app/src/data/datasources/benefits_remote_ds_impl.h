/*
 * Declares the backend-backed version of BenefitsRemoteDS. It holds a shared BackendApi for its
 * calls and exposes the role filter as a static function, which can be run on plain rows without
 * an instance or a request.
 */
#pragma once

#include "data/datasources/benefits_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class BenefitsRemoteDSImpl : public BenefitsRemoteDS {
 public:
  // The default argument is evaluated at each construction, so two objects made without one do not
  // share a BackendApi.
  explicit BenefitsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName) override;
  QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id) override;
  QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString contact, QString cover,
                                                   QString expireDate, qint64 id, QString image, QString lat,
                                                   QString lng, QString otherField, QString role, qint64 taxId) override;

  // The role filter of getBenefits, applied after the reply has been read.
  static QList<BenefitsModel> keepForRole(const QList<BenefitsModel>& rows, const QString& role,
                                          const QString& restaurantName);

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
