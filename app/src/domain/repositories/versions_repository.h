// The published versions: the backend's record of the app, and the desktop version text on
// the maker's web site.
#pragma once

#include "domain/api_result.h"
#include "domain/models/versions_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class VersionsRepository {
 public:
  virtual ~VersionsRepository() = default;
  static std::shared_ptr<VersionsRepository> create();

  virtual QCoro::Task<ApiResult<VersionsModel>> getActualVersion(QString packageName) = 0;
  // GET of the maker's latest_version.txt; 200 gives the trimmed text.
  virtual QCoro::Task<ApiResult<QString>> getActualWindowsVersion() = 0;
};
