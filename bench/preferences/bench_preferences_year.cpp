// A preferences store through a year of service, 50 orders a day: each order is made ready
// while it is active, and the dashboard reads the active list (about five orders at a time)
// at each arrival and each departure. On the days measured every write is timed with the
// store's rewrite of its file; on the others the day's writes reach the disk at its end.
// Prints, for those days, the ready flags in the store, the file's size and the write time, on
// the clock (the disk's flush included) and on the main thread's own CPU clock.
//   build/bench/preferences/bench_preferences_year [--keep] [days=365] [orders-per-day=50]
// --keep: no ready flag ever goes (as before), for comparison.
#include "core/preferences/user_preferences_repository_impl.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Lets the store's scheduled write to disk run.
void flush() { QCoreApplication::processEvents(); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
  const int days = args.value(0, QStringLiteral("365")).toInt();
  const int perDay = args.value(1, QStringLiteral("50")).toInt();
  constexpr int kActive = 5;

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("preferences.ini"));
  UserPreferencesRepositoryImpl& store = prefs();
  QCoro::waitFor(store.initPrefs(path));
  // A session as the login leaves it.
  QCoro::waitFor(store.setRestaurantId(57));
  QCoro::waitFor(store.setUserId(301));
  QCoro::waitFor(store.setCiudadId(3));
  QCoro::waitFor(store.setRestaurantName(QStringLiteral("Taquería El Fogón")));
  QCoro::waitFor(store.setRestaurantEmail(QStringLiteral("fogon@example.com")));
  QCoro::waitFor(store.setRestaurantPhone(QStringLiteral("2221234567")));
  QCoro::waitFor(store.setCityName(QStringLiteral("Puebla")));
  QCoro::waitFor(store.setLatitud(QStringLiteral("19.0433")));
  QCoro::waitFor(store.setLongitud(QStringLiteral("-98.1981")));
  QCoro::waitFor(store.setEstatusRestaurante(true));
  QCoro::waitFor(store.setMenuActivo(1));
  flush();

  const QList<int> measured{1, 30, 90, 180, 365};
  std::printf("preferences over %d days of %d orders%s\n", days, perDay, keep ? ", flags kept (as before)" : "");
  std::deque<QString> active;
  qint64 nextId = 100000;
  const auto dashboardReads = [&] {
    if (keep) return;
    QSet<QString> ids;
    for (const QString& id : active) ids.insert(id);
    store.keepOrderReadyFlagsOf(ids);
  };
  for (int day = 1; day <= days; ++day) {
    const bool timed = measured.contains(day) || day == days;
    std::vector<double> writes, cpu;
    for (int i = 0; i < perDay; ++i) {
      const QString id = QString::number(nextId++);
      active.push_back(id);
      dashboardReads();
      const auto a = std::chrono::steady_clock::now();
      const double c = threadCpuMs();
      QCoro::waitFor(store.setIsOrderReady(id));
      if (timed) {
        flush();
        writes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
        cpu.push_back(threadCpuMs() - c);
      }
      if (active.size() > kActive) {
        active.pop_front();
        dashboardReads();
      }
    }
    flush();
    if (!timed) continue;
    const qint64 bytes = QFileInfo(path).size();
    std::printf("day %3d: %6d ready flags, file %8lld bytes, write median %.2f ms p95 %.2f ms, cpu median %.3f ms\n",
                day, int(store.ordersWithReadyFlag().size()), bytes, percentile(writes, 0.5), percentile(writes, 0.95),
                percentile(cpu, 0.5));
    std::fflush(stdout);
  }
  return 0;
}
