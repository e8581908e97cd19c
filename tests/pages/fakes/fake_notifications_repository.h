// The notifications repository scripted: the platform notifications listed, and the notices
// sent to couriers, every call written down in its script.
#pragma once

#include "domain/repositories/notifications_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

// Answers both notification calls from values a test sets beforehand. Each override builds its log
// line and hands it to scripted() with a copy of `answer` or `created`; scripted() logs it, waits,
// then gives that copy, or the failure or error the script holds under the method's name. A value
// changed while a call waits therefore shows only from the next call on.
class FakeNotificationsRepository : public NotificationsRepository {
 public:
  explicit FakeNotificationsRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  ApiResult<QList<NotificationsModel>> answer = ApiResult<QList<NotificationsModel>>::success({});
  ApiResult<NotificationsModel> created = ApiResult<NotificationsModel>::success(NotificationsModel{});

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) override {
    return scripted(script, QStringLiteral("getNotifications"),
                    QStringLiteral("getNotifications %1 %2").arg(taxId).arg(userId), answer);
  }
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) override {
    // The body goes in last and between brackets, so an empty one logs as "createNotification 57 3
    // []" and a "%1" inside the text stays as typed. The answer is `created`, whatever the body
    // says.
    return scripted(script, QStringLiteral("createNotification"),
                    QStringLiteral("createNotification %1 %2 [%3]").arg(taxId).arg(userId).arg(body), created);
  }
};

}  // namespace testing_support
