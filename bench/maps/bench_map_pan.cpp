// The tile map against the stand-in's tile server on loopback, with a fresh tile cache:
//  1. cold start: the route preview (400 x 260) and a window-sized map (1280 x 720) from their
//     creation until every visible tile is on screen and faded in;
//  2. a pan across the map with the tiles in memory, and again after the memory was emptied
//     (tiles on disk only), in milliseconds per frame (the paint of one frame).
//
//   build/bench/maps/bench_map_pan [frames=600] [pixels-per-frame=8]
#include "core/config/app_config.h"
#include "presentation/widgets/map_tiles.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"
#include "presentation/widgets/raster_map_view.h"
#include "support/child_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const LatLng kRestaurant{19.0433, -98.1981};
const LatLng kMall{19.0306, -98.2330};

bool waitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Paints frames until every tile of the frame is on screen; answers the milliseconds.
double untilShown(QWidget* widget, RasterMapView* map, QImage& frame) {
  QElapsedTimer clock;
  clock.start();
  const bool ok = waitUntil([&] {
    widget->render(&frame);
    return map->allTilesShown();
  }, 30000);
  return ok ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

struct Pan {
  std::vector<double> frames;  // ms
  double settledMs = 0;        // after the last frame, until every tile was shown
};

// A pan to the west and back, `frames` frames of `step` pixels, each frame painted at once.
Pan pan(RasterMapView& view, int frames, int step, QImage& frame, double zoom = 15) {
  Pan out;
  view.move(kRestaurant, zoom);
  for (int i = 0; i < frames; ++i) {
    const int direction = i < frames / 2 ? 1 : -1;
    QElapsedTimer clock;
    clock.start();
    view.panBy(QPointF(direction * step, direction * step / 4.0));
    view.render(&frame);
    out.frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    QCoreApplication::processEvents();  // what the event loop does between two frames
  }
  out.settledMs = untilShown(&view, &view, frame);
  return out;
}

void report(const char* what, const Pan& p) {
  std::printf("%-44s median %.3f ms  p95 %.3f ms  max %.3f ms  (%zu frames)\n", what, percentile(p.frames, 0.5),
              percentile(p.frames, 0.95), *std::max_element(p.frames.begin(), p.frames.end()), p.frames.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir cache;
  qputenv("RESTAURANT_CACHE_DIR", cache.path().toUtf8());
  QApplication app(argc, argv);
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  const int frames = argc > 1 ? std::max(20, atoi(argv[1])) : 600;
  const int step = argc > 2 ? std::max(1, atoi(argv[2])) : 8;

  QProcess server;
  server.setProgram(QStringLiteral(NODE_EXECUTABLE));
  server.setArguments({QStringLiteral(DEMO_BACKEND_DIR "/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
  testing_support::endWithThisProcess(server);
  server.start();
  if (!server.waitForStarted(5000) || !waitUntil([&] { return server.canReadLine(); }, 10000)) {
    std::fprintf(stderr, "the stand-in backend did not start (node %s)\n", NODE_EXECUTABLE);
    return 1;
  }
  const QString base = QString::fromUtf8(server.readLine()).trimmed().section(QLatin1Char(' '), -1);
  AppConfig::instance().setOverride(QStringLiteral("tiles_url"), base);
  std::printf("tile server %s, cache %s\n", qPrintable(base), qPrintable(TileStore::instance().diskFolder()));

  QImage frame;
  {  // the route preview, cold: nothing in memory or on disk
    RaduverePreviewMapWindows preview(kRestaurant, {0, 0}, 0, QStringLiteral("Distancia: 0.0 km"));
    preview.resize(400, RaduverePreviewMapWindows::kHeight);
    preview.show();
    frame = QImage(preview.size(), QImage::Format_ARGB32_Premultiplied);
    const double ms = untilShown(&preview, preview.map(), frame);
    std::printf("cold start, route preview 400x260: %d tiles on screen in %.1f ms (fade-in included)\n",
                preview.map()->visibleTileCount(), ms);
  }
  RasterMapView view;
  view.resize(1280, 720);
  view.show();
  frame = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
  {
    view.move(kMall, 15);
    const double ms = untilShown(&view, &view, frame);
    std::printf("cold start, map 1280x720:          %d tiles on screen in %.1f ms (fade-in included)\n",
                view.visibleTileCount(), ms);
  }

  // Warm the caches along the pan's path, then pan with the tiles in memory.
  view.setFadeInMs(0);
  pan(view, frames, step, frame);
  const Pan memory = pan(view, frames, step, frame);
  report("pan 1280x720, tiles in memory:", memory);

  // Between two zoom levels (after a wheel notch) the tiles are drawn scaled and smoothed.
  pan(view, frames, step, frame, 15.5);
  report("pan 1280x720 at zoom 15.5, in memory:", pan(view, frames, step, frame, 15.5));

  // The same pan after a restart's worth of forgetting: the tiles are on disk only. Frames
  // still never wait; tiles appear as the disk answers.
  TileStore::instance().waitForDisk();
  TileStore::instance().clearMemory();
  view.setFadeInMs(100);
  const int before = TileStore::instance().networkRequests();
  const Pan disk = pan(view, frames, step, frame);
  report("pan 1280x720, tiles on disk only:", disk);
  std::printf("%-44s %.1f ms after the last frame; %d tiles fetched again\n", "  every tile shown",
              disk.settledMs, TileStore::instance().networkRequests() - before);

  RasterMapView small;
  small.resize(400, 260);
  small.show();
  frame = QImage(small.size(), QImage::Format_ARGB32_Premultiplied);
  small.setFadeInMs(0);
  pan(small, frames, step, frame);
  report("pan 400x260 (the preview's size), in memory:", pan(small, frames, step, frame));

  server.terminate();
  server.waitForFinished(3000);
  return 0;
}
