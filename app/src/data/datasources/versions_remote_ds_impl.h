/*
 * Declares the version lookup over the backend and the maker's web site. Both constructor
 * arguments have defaults, so either the BackendApi or the site can be replaced.
 */
#pragma once

#include "data/datasources/versions_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class VersionsRemoteDSImpl : public VersionsRemoteDS {
 public:
  // makerUrl empty: the configured maker's web site, read at each call.
  explicit VersionsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>(),
                                QString makerUrl = {});

  QCoro::Task<ApiResult<VersionsModel>> getActualVersion(QString packageName) override;
  QCoro::Task<ApiResult<QString>> getActualWindowsVersion() override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
  // Stays empty when the configured address is to be used.
  QString makerUrl_;
};
