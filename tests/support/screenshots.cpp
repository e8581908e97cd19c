/*
 * Takes pictures of widgets under conditions that repeat from run to run, and compares them pixel
 * by pixel with stored PNG files. Building a Screenshots pins the time zone, the clock, the caret
 * and animation time once for the process; settleScreen() then runs pending events and steps the
 * shared animation driver before a widget is grabbed. check() writes the picture, loads its
 * baseline and either rewrites that or answers a text saying what differs, an empty one meaning
 * success. The driver must be running before the first animation starts, so a suite builds its
 * Screenshots before it shows pages.
 */
#include "support/screenshots.h"

#include "core/wall_clock.h"
#include "presentation/widgets/logo_zorp_animated_page.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QBasicTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimerEvent>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#ifndef SCREENSHOT_BASELINES_DIR
#error "SCREENSHOT_BASELINES_DIR must name tests/baselines"
#endif

namespace testing_support {

namespace {

// Every frame moves animation time on by seven hours: a page's finite animations end on their
// first frame, and an endless loop whose length divides the jump (each tenth of a second up to
// 1 s, and 1.2, 1.4, 1.5, 1.6, 1.8, 2 and 2.5 s) is back at its start. How many frames passed
// no longer shows.
class StillAnimationDriver : public QAnimationDriver {
 public:
  // 25,200,000 ms. A 1.6 s loop fits exactly 15,750 times and looks unmoved; a 1.1 s loop leaves
  // 100 ms over, so it would drift by that much each frame and its picture would depend on the
  // frame count.
  static constexpr qint64 kJumpMs = 7LL * 3600 * 1000;

  using QAnimationDriver::QAnimationDriver;
  // Running before the first animation starts, and never stopped, so that Qt's animation clock
  // starts at 0 and only ever moves in whole jumps.
  void begin() {
    // The qualified call reaches the base class, since the override below does nothing.
    QAnimationDriver::start();
    timer_.start(16, this);
  }
  qint64 elapsed() const override { return frames_ * kJumpMs; }
  void frame() {
    // The count goes up first because advance() has Qt read elapsed(); the other way round,
    // animations would get the previous frame's time.
    ++frames_;
    advance();
  }

 protected:
  // Qt calls start() and stop() as animations come and go. Ignoring both keeps the timer and the
  // frame count going in between.
  void start() override {}
  void stop() override {}
  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() == timer_.timerId()) frame();
  }

 private:
  QBasicTimer timer_;
  qint64 frames_ = 0;
};

// Null until keepScreenStill() has run; settleScreen() then only processes events.
StillAnimationDriver* stillDriver = nullptr;

// Only the number 1 switches this on: a word such as "true" reads as 0.
bool updatingBaselines() { return qEnvironmentVariableIntValue("UPDATE_SCREENSHOT_BASELINES") == 1; }

// The environment variable wins over the path compiled in under the same name; an empty value
// counts as not set.
QString baselinesRoot() {
  const QString overridden = qEnvironmentVariable("SCREENSHOT_BASELINES_DIR");
  return overridden.isEmpty() ? QStringLiteral(SCREENSHOT_BASELINES_DIR) : overridden;
}

// Palette PNG when the picture has 256 colours or fewer, else RGB; either keeps every colour.
bool saveCompact(const QImage& image, const QString& path) {
  // Numbers each colour in order of first appearance. The scan reads whole QRgb values, so the
  // image must have 32 bits a pixel, which check() sees to.
  QHash<QRgb, int> index;
  bool fits = true;
  for (int y = 0; y < image.height() && fits; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (index.contains(line[x])) continue;
      // A 257th colour has no 8-bit index left. The break leaves only this row; `fits` ends the
      // outer loop.
      if (index.size() == 256) {
        fits = false;
        break;
      }
      index.insert(line[x], int(index.size()));
    }
  }
  if (!fits) return image.convertToFormat(QImage::Format_RGB888).save(path, "PNG", 0);
  QImage indexed(image.size(), QImage::Format_Indexed8);
  QList<QRgb> colours(index.size());
  // A hash has no useful order, so each colour is put at its own number rather than appended;
  // otherwise the indices written below would point at wrong colours.
  for (auto it = index.cbegin(); it != index.cend(); ++it) colours[it.value()] = it.key();
  indexed.setColorTable(colours);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < image.width(); ++x) out[x] = uchar(index.value(line[x]));
  }
  return indexed.save(path, "PNG", 0);
}

QString describe(const QRect& r) {
  return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

int ScreenshotTolerance::allowedPixels(QSize size) const {
  // A 400 x 300 picture has a share of 6 pixels, so the minimum of 16 applies by default. The
  // 64-bit product keeps large pictures from overflowing: 8000 x 6000 times 50 is already beyond
  // an int.
  const qint64 share = qint64(size.width()) * size.height() * pixelsPerMillion / 1000000;
  return int(std::max<qint64>(minPixels, share));
}

ImageComparison compareImages(const QImage& actualIn, const QImage& baselineIn, int channelTolerance,
                              const QList<QRect>& ignored) {
  ImageComparison result;
  result.sameSize = actualIn.size() == baselineIn.size();
  // Here `differing` is still 0 and `picture` null, so callers must look at sameSize before
  // either.
  if (!result.sameSize) return result;
  const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
  const QImage baseline = baselineIn.convertToFormat(QImage::Format_RGB32);
  result.picture = QImage(baseline.size(), QImage::Format_RGB32);
  for (int y = 0; y < baseline.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(baseline.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
    for (int x = 0; x < baseline.width(); ++x) {
      const int grey = qGray(b[x]);
      // Keeps a third of the distance from white: black becomes 170 and white stays 255, so the
      // marks stand out.
      out[x] = qRgb(255 - (255 - grey) / 3, 255 - (255 - grey) / 3, 255 - (255 - grey) / 3);
      const QPoint p(x, y);
      if (std::any_of(ignored.cbegin(), ignored.cend(), [&](const QRect& r) { return r.contains(p); })) {
        out[x] = qRgb(190, 210, 255);
        continue;
      }
      // The widest gap of the three channels decides. With a tolerance of 8, red 100 against 108
      // passes and 100 against 109 counts, however equal green and blue are.
      const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x]))});
      if (d > channelTolerance) {
        ++result.differing;
        // Uniting with the null rectangle gives just this pixel, so the box needs no special first
        // case.
        result.box |= QRect(x, y, 1, 1);
        out[x] = qRgb(230, 0, 0);
      }
    }
  }
  return result;
}

QList<QRect> movingAreas(const QWidget* root) {
  QList<QRect> areas;
  auto add = [&](const QWidget* w) {
    // Positions are turned into coordinates of `root`, those of its grabbed picture, and clipped
    // to it. Hidden logos are left out, as they would mask pixels that ought to be compared.
    if (w->isVisible()) areas << QRect(w->mapTo(root, QPoint(0, 0)), w->size()).intersected(root->rect());
  };
  // findChildren() searches below `root` but leaves out `root` itself.
  if (auto* logo = qobject_cast<const LogoZorpAnimatedPage*>(root)) add(logo);
  for (const LogoZorpAnimatedPage* logo : root->findChildren<LogoZorpAnimatedPage*>()) add(logo);
  return areas;
}

QDateTime screenshotNow() { return QDateTime(QDate(2025, 6, 10), QTime(15, 0), Qt::UTC); }

void keepScreenStill() {
  // Later calls do nothing, so several suites in one process share one driver and its frame count.
  static bool still = false;
  if (still) return;
  still = true;
  // Times are shown in local time.
  qputenv("TZ", "UTC");
  // Makes the C library take up the TZ value just set.
  tzset();
  wall_clock::pin(screenshotNow());
  QApplication::setCursorFlashTime(0);
  // Never deleted: it drives animations until the process ends.
  stillDriver = new StillAnimationDriver;
  stillDriver->install();
  stillDriver->begin();
  // Qt's animation clock starts afresh, off the jumps, whenever an animation starts after none
  // ran: one endless animation keeps it going.
  auto* keepGoing = new QVariantAnimation;
  // One second divides the jump, so this loop too is back at its start after every frame; -1
  // repeats it for ever.
  keepGoing->setDuration(1000);
  keepGoing->setLoopCount(-1);
  keepGoing->start();
}

void settleScreen() {
  // Each round: what was posted (layouts, paints, post-frame callbacks, the queued start of an
  // animation) runs, then a frame ends whatever animation started. On a loaded machine the
  // driver's own frames may not have come yet.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::processEvents();
    if (stillDriver) stillDriver->frame();
  }
  // Delivers what the last frame posted, such as repaints.
  QCoreApplication::processEvents();
}

// dir_ is built from suite_, as the argument has been moved from by then, so suite_ must stay
// declared before dir_.
Screenshots::Screenshots(QString suite, const char* dirVariable)
    : suite_(std::move(suite)),
      dir_(qEnvironmentVariable(dirVariable, QDir::tempPath() + QLatin1Char('/') + suite_ + QStringLiteral("_screenshots"))) {
  QDir().mkpath(dir_);
  keepScreenStill();
}

QString Screenshots::baselinePath(const QString& name) const {
  return baselinesRoot() + QLatin1Char('/') + suite_ + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString Screenshots::check(const QImage& shot, const QString& name, const QList<QRect>& ignored) const {
  const QString base = dir_ + QLatin1Char('/') + name;
  const QString shown = base + QStringLiteral(".png");
  const QString actualPath = base + QStringLiteral(".actual.png");
  const QString diffPath = base + QStringLiteral(".diff.png");
  // Files of an earlier failure go first, so that after a pass none are left to mislead.
  QFile::remove(actualPath);
  QFile::remove(diffPath);
  if (shot.isNull()) return QStringLiteral("Screenshot %1/%2: nothing was grabbed").arg(suite_, name);
  if (!shot.save(shown)) return QStringLiteral("Screenshot %1/%2: cannot write %3").arg(suite_, name, shown);

  const QImage stored = shot.convertToFormat(QImage::Format_RGB32);
  const QString baselineFile = baselinePath(name);
  // A missing file and one that cannot be read both give a null image, and both are treated as no
  // baseline.
  const QImage baseline = QFileInfo::exists(baselineFile) ? QImage(baselineFile) : QImage();
  const int allowed = tolerance.allowedPixels(stored.size());
  const auto matches = [&] {
    if (baseline.isNull()) return false;
    const ImageComparison c = compareImages(stored, baseline, tolerance.channel, ignored);
    return c.sameSize && c.differing <= allowed;
  };

  if (updatingBaselines()) {
    // A baseline within tolerance is left untouched, so an update run changes only files that
    // really differ.
    if (matches()) return {};
    QDir().mkpath(QFileInfo(baselineFile).path());
    if (!saveCompact(stored, baselineFile))
      return QStringLiteral("Screenshot %1/%2: cannot write the baseline %3").arg(suite_, name, baselineFile);
    qInfo("baseline written: %s", qPrintable(baselineFile));
    return {};
  }

  // Its own %1 is filled separately, before the texts are joined; joined earlier, it would take
  // the suite's name.
  const QString howToUpdate = QStringLiteral(
      "If the page is meant to look like %1, run the suite again with UPDATE_SCREENSHOT_BASELINES=1 "
      "and commit the baseline in a commit that says why.");
  if (baseline.isNull())
    return QStringLiteral("Screenshot %1/%2 has no baseline (%3).\n   ").arg(suite_, name, baselineFile) +
           howToUpdate.arg(shown);

  const ImageComparison c = compareImages(stored, baseline, tolerance.channel, ignored);
  if (c.sameSize && c.differing <= allowed) return {};
  shot.save(actualPath);
  // No diff picture is written here, since compareImages() makes none for unequal sizes.
  if (!c.sameSize)
    return QStringLiteral("Screenshot %1/%2 is %3x%4, its baseline %5x%6.\n   baseline: %7\n   actual:   %8\n   ")
               .arg(suite_, name)
               .arg(shot.width())
               .arg(shot.height())
               .arg(baseline.width())
               .arg(baseline.height())
               .arg(baselineFile, actualPath) +
           howToUpdate.arg(actualPath);
  c.picture.save(diffPath);
  return QStringLiteral("Screenshot %1/%2 differs from its baseline in %3 pixels (%4 allowed), %5.\n"
                        "   baseline: %6\n   actual:   %7\n   diff:     %8\n   ")
             .arg(suite_, name)
             .arg(c.differing)
             .arg(allowed)
             .arg(describe(c.box), baselineFile, actualPath, diffPath) +
         howToUpdate.arg(actualPath);
}

QString Screenshots::check(QWidget* widget, const QString& name) const {
  // Must come before the grab, or animations could be caught midway and layouts unfinished.
  settleScreen();
  return check(widget->grab().toImage(), name, movingAreas(widget));
}

}  // namespace testing_support
