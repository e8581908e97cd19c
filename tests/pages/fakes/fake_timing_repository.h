// The opening-hours repository scripted: the week as the backend holds it, which the two
// writes change as the backend would (a day off is stored as "_Lunes"), every call written
// down in its script.
#pragma once

#include "domain/repositories/restaurant_timing_repository.h"
#include "pages/fakes/fake_script.h"

namespace testing_support {

class FakeTimingRepository : public RestaurantTimingRepository {
 public:
  explicit FakeTimingRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  QList<RestaurantTimingModel> days;

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 id) override {
    return scripted(script, QStringLiteral("getTimingByRestaurantId"), QStringLiteral("getTimingByRestaurantId %1").arg(id),
                    ApiResult<QList<RestaurantTimingModel>>::success(days));
  }
  // The stored day of that name; another answers "No se encontraron datos".
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 id) override {
    auto answer = ApiResult<RestaurantTimingModel>::failure(QStringLiteral("No se encontraron datos"));
    for (const RestaurantTimingModel& d : days)
      if (d.day == day) answer = ApiResult<RestaurantTimingModel>::success(d);
    return scripted(script, QStringLiteral("getTimingByDayRestaurantId"),
                    QStringLiteral("getTimingByDayRestaurantId %1 %2").arg(bracketed(day)).arg(id), answer);
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 id, QString opening,
                                                             QString closing) override {
    RestaurantTimingModel changed;
    for (RestaurantTimingModel& d : days)
      if (bare(d.day) == bare(day) && !refuses(QStringLiteral("setTimingDay"))) {
        d.opening_time = opening;
        d.closing_time = closing;
        changed = d;
      }
    return scripted(script, QStringLiteral("setTimingDay"),
                    QStringLiteral("setTimingDay %1 %2 %3 %4").arg(day).arg(id).arg(opening, closing),
                    ApiResult<RestaurantTimingModel>::success(changed));
  }
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 id, int online) override {
    for (RestaurantTimingModel& d : days)
      if (bare(d.day) == bare(day) && !refuses(QStringLiteral("setTimingDayOff")))
        d.day = online ? bare(day) : QStringLiteral("_") + bare(day);
    return scripted(script, QStringLiteral("setTimingDayOff"),
                    QStringLiteral("setTimingDayOff %1 %2 %3").arg(day).arg(id).arg(online),
                    ApiResult<bool>::success(true));
  }

 private:
  static QString bare(QString day) { return day.remove(QLatin1Char('_')); }
  // A write that fails changes nothing the backend holds.
  bool refuses(const QString& operation) const {
    return script->failures.contains(operation) || script->throws.contains(operation) ||
           script->unanswered.contains(operation);
  }
};

}  // namespace testing_support
