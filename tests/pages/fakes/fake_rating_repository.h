// The reviews repository scripted: the list it answers, every call written down in its script.
#pragma once

#include "domain/repositories/rating_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

class FakeRatingRepository : public RatingRepository {
 public:
  explicit FakeRatingRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  ApiResult<QList<RatingModel>> answer = ApiResult<QList<RatingModel>>::success({});

  QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 id) override {
    return scripted(script, QStringLiteral("getRating"), QStringLiteral("getRating %1").arg(id), answer);
  }
};

}  // namespace testing_support
