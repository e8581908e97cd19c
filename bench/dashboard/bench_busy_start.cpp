// The program started on a stored session while the stand-in backend lists many orders
// waiting for their answer (its real REST interface and channel on loopback, fake plugins,
// headless at 1280 x 720): the main thread's CPU from the process's start (the application
// object included) until it is quiet with every order listed, then for one more order on the
// channel until it is quiet again. Each run is a process of its own, so that every start is a
// first one; the demo's own five orders come on top of those added. One more run measures the
// longest stretches without an answer (wall clock; its probe would skew the CPU figures).
//
//   build/bench/dashboard/bench_busy_start [orders=10000] [runs=3]
#include "pages/orders/busy_start.h"
#include "stand_in_dashboard.h"
#include "support/child_process.h"

#include <QApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace testing_support;

namespace {

using bench_support::median;

int child(int argc, char** argv, int orders, bool stretches) {
  bench_support::headless();
  QApplication qapp(argc, argv);
  const double appObject = busy_start::threadCpuMs();  // the process's start and the application object
  bench_support::quiet();
  if (qEnvironmentVariableIsEmpty("NODE_EXECUTABLE"))
    qputenv("NODE_EXECUTABLE", QStandardPaths::findExecutable(QStringLiteral("node")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("DEMO_BACKEND_DIR")) qputenv("DEMO_BACKEND_DIR", DEMO_BACKEND_DIR);
  DemoBackend standIn;
  if (!standIn.start()) {
    std::fprintf(stderr, "the stand-in backend did not start: %s\n", qPrintable(standIn.skipReason()));
    return 1;
  }
  TempPreferences store;
  FakePlatform platform;
  const busy_start::Figures f = busy_start::measure(standIn, orders, stretches);
  if (!f.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(f.error));
    return 1;
  }
  std::printf("figures %.3f %.3f %.3f %.3f %d\n", appObject + f.startCpuMs, f.startSliceMs, f.oneMoreCpuMs,
              f.oneMoreSliceMs, f.listed);
  std::fflush(stdout);
  std::_Exit(0);  // tearing ten thousand orders down is no part of the figures
}

// One run in a process of its own: {start CPU, start stretch, one-more CPU, one-more stretch,
// orders listed}, or nothing.
std::optional<std::vector<double>> run(int orders, bool stretches) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList args{QStringLiteral("--child"), QString::number(orders)};
  if (stretches) args << QStringLiteral("--stretches");
  endWithThisProcess(p);  // and with it the stand-in it starts
  p.start(QCoreApplication::applicationFilePath(), args);
  if (!p.waitForFinished(300000)) {
    p.kill();
    p.waitForFinished();
    return std::nullopt;
  }
  const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
  if (parts.size() != 6 || parts[0] != "figures") return std::nullopt;
  std::vector<double> v;
  for (int i = 1; i < 6; ++i) v.push_back(parts[i].toDouble());
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--child")
    return child(argc, argv, argc > 2 ? std::atoi(argv[2]) : 0, argc > 3 && QByteArray(argv[3]) == "--stretches");
  QCoreApplication app(argc, argv);
  const int orders = argc > 1 ? std::max(0, std::atoi(argv[1])) : 10000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::vector<double> start, more;
  int listed = 0;
  for (int r = 0; r < runs; ++r) {
    const auto v = run(orders, false);
    if (!v) {
      std::fprintf(stderr, "run %d measured nothing\n", r + 1);
      return 1;
    }
    start.push_back((*v)[0]);
    more.push_back((*v)[2]);
    listed = int((*v)[4]);
    std::printf("run %d: start %.0f ms of main-thread CPU, one more order %.1f ms\n", r + 1, start.back(), more.back());
  }
  const auto s = run(orders, true);
  if (!s) {
    std::fprintf(stderr, "the run for the stretches measured nothing\n");
    return 1;
  }
  std::printf("busy start, %d orders listed: start %.0f ms of main-thread CPU, one more order %.1f ms (median of %d "
              "runs); longest stretch without an answer: start %.0f ms, one more order %.1f ms\n",
              listed, median(start), median(more), runs, (*s)[1], (*s)[3]);
  return 0;
}
