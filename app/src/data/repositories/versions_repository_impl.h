// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/versions_remote_ds.h"
#include "domain/repositories/versions_repository.h"

#include <memory>

// Declares the version lookup repository. Its two operations answer with different types, a model
// and a text, and neither reply is cached.
class VersionsRepositoryImpl : public VersionsRepository {
 public:
  VersionsRepositoryImpl(std::shared_ptr<VersionsRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<VersionsModel>> getActualVersion(QString packageName) override;
  QCoro::Task<ApiResult<QString>> getActualWindowsVersion() override;

 private:
  std::shared_ptr<VersionsRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
