/*
 * Defines the interface for looking up current versions: by package name as a model, or for
 * Windows as plain text.
 */
#pragma once

#include "domain/api_result.h"
#include "domain/models/versions_model.h"

#include <QCoro/QCoroTask>
#include <QString>

class VersionsRemoteDS {
 public:
  virtual ~VersionsRemoteDS() = default;
  virtual QCoro::Task<ApiResult<VersionsModel>> getActualVersion(QString packageName) = 0;
  virtual QCoro::Task<ApiResult<QString>> getActualWindowsVersion() = 0;
};
