// What the program costs while an order waits: the Linux bundle itself (launcher, engine, logic,
// the real plugins) on an X display of its own (Xvfb), against the stand-in backend, with no
// sound server and positions from a short NMEA log. It starts on a stored session, shows the
// dashboard at 1280 x 720 with nothing waiting, then the stand-in sends a new order; for each
// phase the process's CPU time (all threads, user and system) over the same wall-clock span,
// as a share of one core. With --vs another bundle runs in turn with this one (A B A B ...), so
// both see the same machine.
//
//   build/bench/dashboard/bench_logo_cpu [--seconds 10] [--runs 3] [--vs OTHER_BUNDLE_DIR]
#include "support/child_process.h"
#include "support/demo_backend.h"
#include "support/x_display.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace testing_support;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// utime + stime of a process (all its threads), in seconds.
std::optional<double> cpuSecondsOf(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray stat = f.readAll();
  // The fields after the command name (which may hold blanks) start after its closing ')'.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return std::nullopt;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void runFor(int ms) { waitUntil([] { return false; }, ms); }

struct Phases {
  double quiet = 0;    // share of one core, nothing waiting
  double waiting = 0;  // an order waiting
};

class Bench {
 public:
  bool prepare(int seconds) {
    seconds_ = seconds;
    if (!dir_.isValid() || !display_.start()) {
      std::fprintf(stderr, "no X display: Xvfb is needed (scripts/setup installs it)\n");
      return false;
    }
    if (qEnvironmentVariableIsEmpty("NODE_EXECUTABLE"))
      qputenv("NODE_EXECUTABLE", QStandardPaths::findExecutable(QStringLiteral("node")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DEMO_BACKEND_DIR")) qputenv("DEMO_BACKEND_DIR", DEMO_BACKEND_DIR);
    if (!standIn_.start()) {
      std::fprintf(stderr, "the stand-in backend did not start: %s\n", qPrintable(standIn_.skipReason()));
      return false;
    }
    // A position source that answers: the start checks then go on to the dashboard.
    QFile nmea(dir_.filePath(QStringLiteral("position.nmea")));
    if (!nmea.open(QIODevice::WriteOnly)) return false;
    for (int i = 0; i < 5; ++i) {
      const QByteArray time = "1200" + QByteArray::number(i).rightJustified(2, '0') + ".00";
      nmea.write(sentence("GPRMC," + time + ",A,1902.4840,N,09812.3780,W,0.0,0.0,010124,,,A"));
      nmea.write(sentence("GPGGA," + time + ",1902.4840,N,09812.3780,W,1,08,0.9,2160.0,M,0.0,M,,"));
    }
    return true;
  }

  // One run of the bundle in `bundleDir`, or nothing (the reason on stderr).
  std::optional<Phases> run(const QString& bundleDir) {
    if (!standIn_.reset()) return fail("the stand-in did not reset");
    const QString prefs = storedSession();
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString base = standIn_.base();
    const QList<std::pair<QString, QString>> vars{
        {"DISPLAY", display_.name()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"RESTAURANT_PREFS_FILE", prefs},
        {"XDG_DATA_HOME", dir_.filePath(QStringLiteral("data"))},
        {"XDG_RUNTIME_DIR", dir_.path()},
        {"RESTAURANT_CACHE_DIR", dir_.filePath(QStringLiteral("cache"))},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/restaurant-bench-bus"},
        {"PULSE_SERVER", "unix:/nonexistent/restaurant-bench-pulse"},  // no sound server
        {"RESTAURANT_NMEA_FILE", dir_.filePath(QStringLiteral("position.nmea"))},
        {"RESTAURANT_BACKEND_URL", base},
        {"RESTAURANT_IMAGE_URL", base},
        {"RESTAURANT_MAKER_URL", base},
        {"RESTAURANT_REACHABILITY_HOST", "localhost"},
    };
    for (const auto& [k, v] : vars) env.insert(k, v);
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.setStandardOutputFile(dir_.filePath(QStringLiteral("app.log")));
    endWithThisProcess(app);
    app.start(bundleDir + QStringLiteral("/restaurant"));
    if (!app.waitForStarted(5000)) return fail("the bundle did not start");
    // On the dashboard once it has read its orders and the channel has a listener (asked with
    // the event of an order nobody has, which changes nothing).
    const bool ready = waitUntil(
        [&] {
          if (standIn_.requests(QStringLiteral("/order/getRestaurantOrders")).isEmpty()) return false;
          const QJsonObject probe{{"event", "closeOrder"}, {"order_id", 999999}};
          return standIn_.call(QStringLiteral("/demo/emit"), probe).value(QStringLiteral("clients")).toInt() >= 1;
        },
        30000);
    std::optional<Phases> out;
    if (!ready) {
      fail("the bundle did not reach the dashboard (see its log in the temporary folder)");
    } else {
      runFor(2000);  // the start's last reads and reminders
      Phases p;
      p.quiet = share(app.processId());
      standIn_.call(QStringLiteral("/demo/emit"), {{"event", "newOrder"}});
      runFor(1500);  // the new order's reads and the alert's failed start
      p.waiting = share(app.processId());
      if (p.quiet >= 0 && p.waiting >= 0) out = p;
    }
    app.terminate();
    if (!app.waitForFinished(5000)) {
      app.kill();
      app.waitForFinished(3000);
    }
    return out;
  }

 private:
  static QByteArray sentence(const QByteArray& body) {
    char sum = 0;
    for (char c : body) sum ^= c;
    return '$' + body + '*' + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
  }

  static std::nullopt_t fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return std::nullopt;
  }

  // A signed-in main account of restaurant 57 on the dashboard's tab, for which no start-up
  // reminder is due; a fresh file for each run.
  QString storedSession() {
    const QString path = dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++runs_));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QSettings s(path, QSettings::IniFormat);
    const QList<std::pair<const char*, QVariant>> values{
        {"restaurantId", 57},  {"userId", 301},         {"ciudadId", 3},
        {"estatusrestaurante", true}, {"menuActivo", 1}, {"onborded", true},
        {"lastShownMenuAndTiming", now}, {"lastShownHoliday", now}, {"lastCountHoliday", 2},
        {"installTime", now}, {"nextTipsReminder", now + 30LL * 86400000}, {"lastNotificationId", 9999},
    };
    for (const auto& [k, v] : values) s.setValue(QString::fromLatin1(k), v);
    s.sync();
    return path;
  }

  // The process's CPU over the next seconds_, as a share of one core; -1 when it went.
  double share(qint64 pid) {
    QElapsedTimer wall;
    const std::optional<double> before = cpuSecondsOf(pid);
    wall.start();
    runFor(seconds_ * 1000);
    const std::optional<double> after = cpuSecondsOf(pid);
    if (!before || !after) return -1;
    return (*after - *before) / (double(wall.nsecsElapsed()) / 1e9);
  }

  int seconds_ = 10;
  int runs_ = 0;
  QTemporaryDir dir_;
  XDisplay display_;
  DemoBackend standIn_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  int seconds = 10, runs = 3;
  QString other;
  const QStringList args = qapp.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--seconds")) seconds = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    else if (args[i] == QLatin1String("--vs")) other = QDir(args[i + 1]).absolutePath();
  }
  const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bundle");
  QStringList bundles{QDir(own).absolutePath()};
  if (!other.isEmpty()) bundles << other;
  for (const QString& b : bundles)
    if (!QFileInfo(b + QStringLiteral("/restaurant")).isExecutable()) {
      std::fprintf(stderr, "no bundle at %s\n", qPrintable(b));
      return 1;
    }

  Bench bench;
  if (!bench.prepare(seconds)) return 1;
  std::vector<std::vector<double>> quiet(bundles.size()), waiting(bundles.size());
  for (int r = 0; r < runs; ++r)
    for (int b = 0; b < bundles.size(); ++b) {
      const std::optional<Phases> p = bench.run(bundles[b]);
      if (!p) return 1;
      quiet[b].push_back(100 * p->quiet);
      waiting[b].push_back(100 * p->waiting);
      std::printf("run %d %s: nothing waiting %.2f %%, an order waiting %.2f %% of one core\n", r + 1, qPrintable(bundles[b]),
                  quiet[b].back(), waiting[b].back());
      std::fflush(stdout);
    }
  for (int b = 0; b < bundles.size(); ++b)
    std::printf("%s: median of %d runs of %d s: nothing waiting %.2f %%, an order waiting %.2f %% of one core\n",
                qPrintable(bundles[b]), runs, seconds, median(quiet[b]), median(waiting[b]));
  if (bundles.size() == 2) {
    std::vector<double> ratios;
    for (int r = 0; r < runs; ++r) ratios.push_back(waiting[0][size_t(r)] / waiting[1][size_t(r)]);
    std::printf("an order waiting, this bundle / the other, pair by pair: median %.2f\n", median(ratios));
  }
  return 0;
}
