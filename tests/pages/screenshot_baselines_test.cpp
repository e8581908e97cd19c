// The comparison of screenshots with their baselines, and the still screen it relies on: what
// passes as antialiasing, what fails, what a failure leaves behind, and the update mode.
#include "core/wall_clock.h"
#include "support/screenshots.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <optional>

using namespace testing_support;

namespace {

// A piece of a page: an orange band and a line of text on white.
QImage card(const QString& text, QPoint textAt = {12, 38}, QColor band = QColor(0xF9, 0xA8, 0x25), QSize size = {220, 64}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(QRect(0, 0, size.width(), 12), band);
  QFont f = p.font();
  f.setPixelSize(18);
  p.setFont(f);
  p.setPen(QColor(0x42, 0x42, 0x42));
  p.drawText(textAt, text);
  return image;
}

QByteArray digestOf(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

}  // namespace

class ScreenshotBaselinesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    baselines_.emplace();
    pictures_.emplace();
    qputenv("SCREENSHOT_BASELINES_DIR", baselines_->path().toUtf8());
    qputenv("TEST_PICTURES_DIR", pictures_->path().toUtf8());
    qunsetenv("UPDATE_SCREENSHOT_BASELINES");
  }
  void cleanup() {
    qunsetenv("UPDATE_SCREENSHOT_BASELINES");
    qunsetenv("SCREENSHOT_BASELINES_DIR");
  }

  void againstItsBaseline_data() {
    QTest::addColumn<QImage>("shot");
    QTest::addColumn<QList<QRect>>("ignored");
    QTest::addColumn<bool>("matches");
    const QImage same = card(QStringLiteral("Pedido 10184"));
    QImage shade = same;  // every channel a little off, as another antialiasing would leave it
    for (int y = 0; y < shade.height(); ++y)
      for (int x = 0; x < shade.width(); ++x) {
        const QColor c = shade.pixelColor(x, y);
        shade.setPixelColor(x, y, QColor(qMax(0, c.red() - 6), qMax(0, c.green() - 6), qMax(0, c.blue() - 6)));
      }
    QImage speckled = same;  // a handful of pixels wholly different
    for (int i = 0; i < 12; ++i) speckled.setPixelColor(20 + 7 * i, 50, Qt::black);
    QImage spotted = same;  // too many of them
    for (int i = 0; i < 40; ++i) spotted.setPixelColor(5 * i, 56, Qt::black);
    QImage covered = same;  // a change that lies wholly in an area left out
    QPainter(&covered).fillRect(QRect(150, 20, 60, 40), Qt::blue);

    QTest::newRow("identical") << same << QList<QRect>{} << true;
    QTest::newRow("a shade off everywhere") << shade << QList<QRect>{} << true;
    QTest::newRow("a few pixels off") << speckled << QList<QRect>{} << true;
    QTest::newRow("a change inside an area left out") << covered << QList<QRect>{QRect(140, 14, 80, 50)} << true;
    QTest::newRow("many pixels off") << spotted << QList<QRect>{} << false;
    QTest::newRow("the text one pixel lower") << card(QStringLiteral("Pedido 10184"), {12, 39}) << QList<QRect>{} << false;
    QTest::newRow("another digit") << card(QStringLiteral("Pedido 10185")) << QList<QRect>{} << false;
    QTest::newRow("another colour") << card(QStringLiteral("Pedido 10184"), {12, 38}, QColor(0xF9, 0x70, 0x25))
                                    << QList<QRect>{} << false;
    // #E0E0E0 against #EEEEEE, say: a shade a reader may miss, but another look.
    QTest::newRow("a colour a little lighter") << card(QStringLiteral("Pedido 10184"), {12, 38}, QColor(0xF9, 0xB6, 0x25))
                                               << QList<QRect>{} << false;
    QTest::newRow("another size") << card(QStringLiteral("Pedido 10184"), {12, 38}, QColor(0xF9, 0xA8, 0x25), {220, 66})
                                  << QList<QRect>{} << false;
  }
  void againstItsBaseline() {
    QFETCH(QImage, shot);
    QFETCH(QList<QRect>, ignored);
    QFETCH(bool, matches);
    Screenshots shots(QStringLiteral("cards"), "TEST_PICTURES_DIR");
    qputenv("UPDATE_SCREENSHOT_BASELINES", "1");
    QCOMPARE(shots.check(card(QStringLiteral("Pedido 10184")), QStringLiteral("order")), QString());
    qunsetenv("UPDATE_SCREENSHOT_BASELINES");
    QVERIFY(QFileInfo::exists(baselines_->filePath(QStringLiteral("cards/order.png"))));

    const QString problem = shots.check(shot, QStringLiteral("order"), ignored);
    const QString actual = pictures_->filePath(QStringLiteral("order.actual.png"));
    const QString diff = pictures_->filePath(QStringLiteral("order.diff.png"));
    QVERIFY(QFileInfo::exists(pictures_->filePath(QStringLiteral("order.png"))));
    if (matches) {
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
      QVERIFY(!QFileInfo::exists(actual) && !QFileInfo::exists(diff));
      return;
    }
    QVERIFY(!problem.isEmpty());
    QVERIFY2(problem.contains(actual) && problem.contains(QStringLiteral("UPDATE_SCREENSHOT_BASELINES=1")),
             qPrintable(problem));
    QCOMPARE(QImage(actual).convertToFormat(QImage::Format_RGB32), shot.convertToFormat(QImage::Format_RGB32));
    if (shot.size() == QSize(220, 64)) {
      QVERIFY2(problem.contains(diff), qPrintable(problem));
      QCOMPARE(QImage(diff).size(), shot.size());
    }
    // A later match clears what the failure left.
    QCOMPARE(shots.check(card(QStringLiteral("Pedido 10184")), QStringLiteral("order")), QString());
    QVERIFY(!QFileInfo::exists(actual) && !QFileInfo::exists(diff));
  }

  void aMissingBaselineFailsUntilWritten() {
    Screenshots shots(QStringLiteral("cards"), "TEST_PICTURES_DIR");
    const QImage shot = card(QStringLiteral("Nueva orden"));
    const QString problem = shots.check(shot, QStringLiteral("new_order"));
    QVERIFY2(problem.contains(QStringLiteral("no baseline")) && problem.contains(shots.baselinePath(QStringLiteral("new_order"))) &&
                 problem.contains(QStringLiteral("UPDATE_SCREENSHOT_BASELINES=1")),
             qPrintable(problem));

    qputenv("UPDATE_SCREENSHOT_BASELINES", "1");
    QCOMPARE(shots.check(shot, QStringLiteral("new_order")), QString());
    const QString path = shots.baselinePath(QStringLiteral("new_order"));
    const QByteArray written = digestOf(path);
    // A baseline that still matches is left as it is; one that does not is written again.
    QCOMPARE(shots.check(shot, QStringLiteral("new_order")), QString());
    QCOMPARE(digestOf(path), written);
    QCOMPARE(shots.check(card(QStringLiteral("Orden lista")), QStringLiteral("new_order")), QString());
    QVERIFY(digestOf(path) != written);
    qunsetenv("UPDATE_SCREENSHOT_BASELINES");
    QCOMPARE(shots.check(card(QStringLiteral("Orden lista")), QStringLiteral("new_order")), QString());
    QVERIFY(!shots.check(shot, QStringLiteral("new_order")).isEmpty());
  }

  // Baselines keep every colour as shown, as palette PNGs where they fit.
  void baselinesKeepTheColoursShown() {
    Screenshots shots(QStringLiteral("cards"), "TEST_PICTURES_DIR");
    qputenv("UPDATE_SCREENSHOT_BASELINES", "1");
    const QImage shown = card(QStringLiteral("Pedido 10184")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shots.check(shown, QStringLiteral("order")), QString());
    const QImage stored(shots.baselinePath(QStringLiteral("order")));
    QCOMPARE(stored.format(), QImage::Format_Indexed8);
    QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), shown);
  }

  // What the screen shows does not depend on the day or on when the picture is taken.
  void theScreenStandsStill() {
    Screenshots shots(QStringLiteral("cards"), "TEST_PICTURES_DIR");
    QCOMPARE(wall_clock::now(), screenshotNow());
    QVariantAnimation finite;
    finite.setStartValue(0.0);
    finite.setEndValue(1.0);
    finite.setDuration(500);
    QVariantAnimation loop;
    loop.setStartValue(0.0);
    loop.setEndValue(1.0);
    loop.setDuration(1400);
    loop.setLoopCount(-1);
    finite.start();
    loop.start();
    QVERIFY(QTest::qWaitFor([&] { return finite.state() == QAbstractAnimation::Stopped; }, 5000));
    QCOMPARE(finite.currentValue().toDouble(), 1.0);
    QTest::qWait(100);
    QCOMPARE(loop.state(), QAbstractAnimation::Running);
    QVERIFY(loop.currentLoop() > 0);  // whole loops went by...
    QCOMPARE(loop.currentLoopTime(), 0);  // ...and it is back at its start
    QCOMPARE(loop.currentValue().toDouble(), 0.0);
  }

 private:
  std::optional<QTemporaryDir> baselines_;
  std::optional<QTemporaryDir> pictures_;
};

QTEST_MAIN(ScreenshotBaselinesTest)
#include "screenshot_baselines_test.moc"
