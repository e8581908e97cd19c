/*
 * Forwards two independent version lookups to a shared repository, each call holding its own
 * reference while it waits.
 */
#include "domain/providers/versions_provider.h"

VersionsProvider::VersionsProvider() : VersionsProvider(VersionsRepository::create()) {}

VersionsProvider::VersionsProvider(std::shared_ptr<VersionsRepository> repository)
    : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<VersionsModel>> VersionsProvider::getActualVersion(QString packageName) {
  auto repository = repository_;
  co_return co_await repository->getActualVersion(packageName);
}

// Takes no package name and yields plain text, unlike the model returned by getActualVersion.
QCoro::Task<ApiResult<QString>> VersionsProvider::getActualWindowsVersion() {
  auto repository = repository_;
  co_return co_await repository->getActualWindowsVersion();
}
