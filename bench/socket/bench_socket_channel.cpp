// Sends order events one at a time through the real socket.io server to a SocketService and
// reports the resident memory around them and the emit-to-notification times.
//
//   build/bench/socket/bench_socket_channel [events=10000] [warm-up=1000]
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "sio_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Reads the process's VmRSS line: "VmRSS:   12345 kB" loses its six-character label and
// surrounding blanks, and the first word gives 12345. Answers -1 when the file cannot be opened or
// has no such line.
long residentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// The monotonic clock, as the server stamps its events with it.
qint64 nowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int warmUp = argc > 2 ? std::atoi(argv[2]) : 1000;
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

  testing_support::TempPreferences prefs;
  // Waits for the id to be set before the service is built; the stamps sent below begin with the
  // same 57.
  QCoro::waitFor(UserPreferencesRepositoryImpl::instance().setRestaurantId(57));
  sio_testing::SioServer server(sio_testing::SioServer::Options{0, 25000, 20000});
  if (!server.start()) {
    std::fprintf(stderr, "the socket.io server did not start\n");
    return 1;
  }
  SocketService service(server.baseUrl(), socketio::ClientOptions{});

  int sent = 0;
  int received = 0;
  long rssBefore = 0;
  std::vector<double> latenciesMs;
  latenciesMs.reserve(static_cast<size_t>(events));
  const int total = warmUp + events;
  auto sendNext = [&] {
    ++sent;
    server.command(QByteArrayLiteral(R"({"stamp": "57-newOrder", "order_id": )") + QByteArray::number(sent) + "}");
  };

  // Only the first connection starts the chain. Sending again after a reconnect could put a second
  // event in flight.
  QObject::connect(&service.client(), &socketio::SocketIoClient::connected, &app, [&] {
    if (sent == 0) sendNext();
  });
  QObject::connect(&service, &ChangeNotifier::changed, &app, [&] {
    const QVariantList& pending = service.pendingOrders();
    if (pending.isEmpty()) return;  // the acknowledgement below, or a connection change
    // The clock is read before the map lookup, so that the lookup does not count as latency.
    const qint64 arrived = nowMicros();
    const qint64 stamped = pending.last().toMap().value(QStringLiteral("t_us")).toLongLong();
    ++received;
    // With a warm-up of 1000, the 1001st event is the first one recorded, in milliseconds.
    if (received > warmUp) latenciesMs.push_back((arrived - stamped) / 1000.0);
    // The dashboard's acknowledgement: the list is emptied, as a tap on the logo does.
    QTimer::singleShot(0, &service, [&] {
      // Runs on a later loop turn, outside the change signal. Emptying the list before the next
      // send keeps events from piling up in the memory figures.
      service.restartPendingOrder();
      if (received == warmUp) rssBefore = residentKb();
      if (received == total)
        app.quit();
      else
        sendNext();
    });
  });
  // Ten minutes without finishing ends the loop with code 2, which becomes the exit code.
  QTimer::singleShot(600000, &app, [&] { app.exit(2); });
  const auto started = std::chrono::steady_clock::now();
  const int rc = app.exec();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (rc != 0) {
    std::fprintf(stderr, "stopped after %d of %d events\n", received, total);
    return rc;
  }
  const long rssAfter = residentKb();
  // The rate covers warm-up events too, and the time includes connecting.
  std::printf("events: %d (after %d to warm up), %.1f s, %.0f events/s\n", events, warmUp, seconds, total / seconds);
  std::printf("resident memory: before %ld KiB, after %ld KiB, change %+.2f %%\n", rssBefore, rssAfter,
              100.0 * (rssAfter - rssBefore) / std::max(1L, rssBefore));
  std::printf("emit to notification: median %.3f ms, p95 %.3f ms, max %.3f ms\n", percentile(latenciesMs, 0.5),
              percentile(latenciesMs, 0.95), percentile(latenciesMs, 1.0));
  return 0;
}
