// Time from starting the launcher to the engine's first frame, with the real logic and
// plugins, headless. The engine notes the frame in its trace file; the clock runs from just
// before the process starts until that line appears.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  QTemporaryDir dir;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const QString trace = dir.filePath(QStringLiteral("trace-%1.txt").arg(i));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ENGINE_TRACE_FILE", trace);
    env.insert("RESTAURANT_PREFS_FILE", dir.filePath(QStringLiteral("prefs-%1.ini").arg(i)));
    // Nothing of the run lands in the user's folders: data and image cache stay here too, and
    // no notification reaches the desktop's session bus.
    env.insert("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
    env.insert("RESTAURANT_CACHE_DIR", dir.filePath(QStringLiteral("cache")));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/restaurant-bench-bus");
    env.insert("RESTAURANT_BACKEND_URL", "http://127.0.0.1:9");
    env.insert("RESTAURANT_MAKER_URL", "http://127.0.0.1:9");
    env.insert("RESTAURANT_REACHABILITY_HOST", "localhost");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(LAUNCHER_PATH));
    bool seen = false;
    while (clock.elapsed() < 10000 && !seen) {
      QFile f(trace);
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains("\nframe")) seen = true;
      if (!seen) QThread::usleep(500);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    p.kill();
    p.waitForFinished();
    if (!seen) {
      std::fprintf(stderr, "run %d: no first frame within 10 s\n", i);
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("launcher start to first frame over %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", runs,
              times.front(), times[times.size() / 2], times.back());
  return 0;
}
