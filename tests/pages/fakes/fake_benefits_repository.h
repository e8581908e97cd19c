// The benefits repository scripted: the list it answers for every role, and the benefits
// deleted, every call written down in its script.
#pragma once

#include "domain/repositories/benefits_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

// Answers a benefits read with the whole of list, and turns deletions and edits into records,
// handing each call's text and success value to scripted. No write touches list, so a test in
// which a deleted benefit disappears on the next read has to take it out of list itself. Reads are
// counted through the script, while deletions are kept in this object.
class FakeBenefitsRepository : public BenefitsRepository {
 public:
  explicit FakeBenefitsRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  QList<BenefitsModel> list;
  QList<qint64> deleted;
  // The count belongs to the script: two benefits fakes sharing one script report the same number.
  int reads() const { return script->count(QStringLiteral("getBenefits")); }

  QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName) override {
    return scripted(script, QStringLiteral("getBenefits"),
                    QStringLiteral("getBenefits %1 %2 %3").arg(taxId).arg(role, bracketed(restaurantName)),
                    ApiResult<QList<BenefitsModel>>::success(list));
  }
  QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id) override {
    // Noted before the answer is made, so the id stays here even when the task brings a failure.
    deleted << id;
    return scripted(script, QStringLiteral("deleteBenefits"), QStringLiteral("deleteBenefits %1").arg(id),
                    ApiResult<BenefitsModel>::success({}));
  }
  // The six unnamed parameters leave no trace in the log, so a test cannot check them there. The
  // line begins with the id, not with the benefit as the parameters do.
  QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString, QString, QString expireDate,
                                                   qint64 id, QString, QString, QString, QString, QString role,
                                                   qint64 taxId) override {
    return scripted(script, QStringLiteral("setBenefit"),
                    QStringLiteral("setBenefit %1 %2 %3 %4 %5 %6")
                        .arg(id)
                        .arg(bracketed(benefit), bracketed(commerce), expireDate, role)
                        .arg(taxId),
                    ApiResult<BenefitsModel>::success({}));
  }
};

}  // namespace testing_support
