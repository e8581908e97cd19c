/*
 * Asks the backend for the current app version, either by package name or for Windows. Both
 * lookups run behind the network check and return the reply unchanged; comparing it with the
 * installed version is left to the caller.
 */
#include "data/repositories/versions_repository_impl.h"

#include "data/datasources/versions_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<VersionsRepository> VersionsRepository::create() {
  return std::make_shared<VersionsRepositoryImpl>(std::make_shared<VersionsRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

VersionsRepositoryImpl::VersionsRepositoryImpl(std::shared_ptr<VersionsRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<VersionsModel>> VersionsRepositoryImpl::getActualVersion(QString packageName) {
  return backend::whenConnected(network_, backend::offlineFailure<VersionsModel>(),
                                [remote = remote_, packageName] {
                                  return remote->getActualVersion(packageName);
                                });
}

// Needs no package name, so the callable captures only the data source. The answer is a bare text,
// not a VersionsModel.
QCoro::Task<ApiResult<QString>> VersionsRepositoryImpl::getActualWindowsVersion() {
  return backend::whenConnected(network_, backend::offlineFailure<QString>(),
                                [remote = remote_] {
                                  return remote->getActualWindowsVersion();
                                });
}
