/*
 * Carries each address-book request from a page to the repository and hands the result, success or
 * failure, back unchanged; nothing is cached between calls.
 */
#include "domain/providers/address_provider.h"

AddressProvider::AddressProvider() : AddressProvider(AddressRepository::create()) {}

AddressProvider::AddressProvider(std::shared_ptr<AddressRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<AddressModel>> AddressProvider::createAddress(AddressModel address) {
  // The copy has to be made before the first co_await: reading repository_ after a suspension
  // would go through a provider that may already be destroyed. The address is taken by value for
  // the same reason, so it lives in the coroutine frame.
  auto repository = repository_;
  co_return co_await repository->createAddress(address);
}

QCoro::Task<ApiResult<QList<AddressModel>>> AddressProvider::getAddressbyUserId(qint64 userId, qint64 skip) {
  auto repository = repository_;
  co_return co_await repository->getAddressbyUserId(userId, skip);
}

QCoro::Task<ApiResult<QList<AddressModel>>> AddressProvider::getAddressbyUserIdandText(
    qint64 userId, QString text, qint64 skip) {
  auto repository = repository_;
  co_return co_await repository->getAddressbyUserIdandText(userId, text, skip);
}

QCoro::Task<ApiResult<AddressModel>> AddressProvider::deleteAddress(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteAddress(id);
}

QCoro::Task<ApiResult<AddressModel>> AddressProvider::setDefaultAddress(qint64 id, qint64 userId) {
  auto repository = repository_;
  co_return co_await repository->setDefaultAddress(id, userId);
}
