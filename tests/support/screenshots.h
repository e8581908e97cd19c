// Screenshots compared with the baselines kept in the repository (tests/baselines/<suite>/), and
// a screen that looks the same on every run: pinned clock, animations that land on their ends,
// a caret that does not blink.
//
// A screenshot that differs, or has no baseline, fails its test and leaves <name>.actual.png and
// <name>.diff.png beside <name>.png in the suite's folder of pictures. When a page is meant to
// look different, run the suite with UPDATE_SCREENSHOT_BASELINES=1: the baselines that no longer
// match (or are missing) are written again, and the commit that carries them says why.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTest>

class QWidget;

// Fails the test with the comparison's message unless `check` answered the empty text.
#define VERIFY_SCREENSHOT(check)                                   \
  do {                                                             \
    const QString screenshotProblem_ = (check);                    \
    QVERIFY2(screenshotProblem_.isEmpty(), qPrintable(screenshotProblem_)); \
  } while (false)

namespace testing_support {

// How far a screenshot may stray from its baseline, which keeps every colour as it was shown:
// a run on the same machine gives the same pixels, so this only covers antialiasing that lands
// a shade off.
struct ScreenshotTolerance {
  int channel = 8;             // of 255, on each channel
  int pixelsPerMillion = 50;   // pixels that may differ beyond that: 46 of 1280 x 720...
  int minPixels = 16;          // ...and never fewer than a few edge pixels of one glyph
  int allowedPixels(QSize size) const;
};

struct ImageComparison {
  bool sameSize = false;
  int differing = 0;   // pixels beyond the channel tolerance
  QRect box;           // around them
  QImage picture;      // the baseline faded, differing pixels red, ignored areas blue
};

// Compares two pictures of the same depth, leaving out `ignored` (in picture coordinates).
ImageComparison compareImages(const QImage& actual, const QImage& baseline, int channelTolerance,
                              const QList<QRect>& ignored = {});

// Where the pictures of moving parts that nothing pins (the rocking logo) are, within `root`.
QList<QRect> movingAreas(const QWidget* root);

// The instant every screenshot suite shows as "now".
QDateTime screenshotNow();

// For the rest of the process: the wall clock (and the stand-in's, started later) stands at
// screenshotNow() in UTC, every animation frame jumps hours ahead, so that finite animations
// end on their first frame and endless loops are back at their start, and the caret stays on.
void keepScreenStill();

// Runs what is pending on the event loop and ends the animations that started: call it before
// grabbing a picture by other means than Screenshots::check(QWidget*), which calls it.
void settleScreen();

class Screenshots {
 public:
  // `suite` names the baselines' folder; `dirVariable` the environment variable that names the
  // folder the pictures are written to (ctest points it into the build folder).
  // Also keeps the screen still (see keepScreenStill()).
  Screenshots(QString suite, const char* dirVariable);

  QString dir() const { return dir_; }
  QString baselinePath(const QString& name) const;

  // Writes <dir>/<name>.png and compares it with its baseline. Answers the empty text when they
  // match, else what differs and where the pictures are.
  QString check(const QImage& shot, const QString& name, const QList<QRect>& ignored = {}) const;
  // Settles the screen and grabs `widget`, leaving out its moving areas.
  QString check(QWidget* widget, const QString& name) const;

  ScreenshotTolerance tolerance;

 private:
  QString suite_;
  QString dir_;
};

}  // namespace testing_support
