// The saved-address repository scripted: a book that answers its pages of ten from the whole
// list (the search too, whatever its text), and the offsets read, the addresses deleted and
// those made the default, every call written down in its script.
#pragma once

#include "domain/repositories/address_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

// Answers address-book calls from memory: each call is turned into a success value and a text line
// with the call's arguments, and both go to scripted, which supplies the task. A test fills book
// first, and reads cut their pages from it. Deleting an address or changing the default only
// records the id, so later reads return the same book until the test edits it.
class FakeAddressRepository : public AddressRepository {
 public:
  // Without an argument the fake gets a script of its own; give several fakes the same one when a
  // test must see the order of calls across them.
  explicit FakeAddressRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  static constexpr int kPage = 10;
  std::shared_ptr<Script> script;
  QList<AddressModel> book;
  QList<qint64> skips, deleted, defaults;
  // Counts the plain page reads only, because the search does not add its offset to skips.
  int reads() const { return int(skips.size()); }

  QCoro::Task<ApiResult<AddressModel>> createAddress(AddressModel address) override {
    return scripted(script, QStringLiteral("createAddress"), QStringLiteral("createAddress %1").arg(bracketed(address.street)),
                    ApiResult<AddressModel>::success({}));
  }
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserId(qint64 userId, qint64 skip) override {
    skips << skip;
    // The page is copied when the call is made, not when the task finishes. With 23 addresses,
    // skip 20 gives the last 3 and skip 30 an empty list.
    return scripted(script, QStringLiteral("getAddressbyUserId"),
                    QStringLiteral("getAddressbyUserId %1 %2").arg(userId).arg(skip),
                    ApiResult<QList<AddressModel>>::success(book.mid(int(skip), kPage)));
  }
  QCoro::Task<ApiResult<QList<AddressModel>>> getAddressbyUserIdandText(qint64 userId, QString text,
                                                                        qint64 skip) override {
    return scripted(script, QStringLiteral("getAddressbyUserIdandText"),
                    QStringLiteral("getAddressbyUserIdandText %1 %2 %3").arg(userId).arg(bracketed(text)).arg(skip),
                    ApiResult<QList<AddressModel>>::success(book.mid(int(skip), kPage)));
  }
  QCoro::Task<ApiResult<AddressModel>> deleteAddress(qint64 id) override {
    deleted << id;
    return scripted(script, QStringLiteral("deleteAddress"), QStringLiteral("deleteAddress %1").arg(id),
                    ApiResult<AddressModel>::success({}));
  }
  QCoro::Task<ApiResult<AddressModel>> setDefaultAddress(qint64 id, qint64 userId) override {
    defaults << id;
    return scripted(script, QStringLiteral("setDefaultAddress"), QStringLiteral("setDefaultAddress %1 %2").arg(id).arg(userId),
                    ApiResult<AddressModel>::success({}));
  }
};

}  // namespace testing_support
