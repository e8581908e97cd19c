// The start checks' versions: the backend's published build and the desktop version text.
#pragma once

#include "domain/repositories/versions_repository.h"

#include <memory>

class VersionsProvider {
 public:
  VersionsProvider();
  explicit VersionsProvider(std::shared_ptr<VersionsRepository> repository);

  QCoro::Task<ApiResult<VersionsModel>> getActualVersion(QString packageName);
  QCoro::Task<ApiResult<QString>> getActualWindowsVersion();

 private:
  std::shared_ptr<VersionsRepository> repository_;
};
