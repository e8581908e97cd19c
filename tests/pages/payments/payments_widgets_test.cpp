// The widgets of the payment and promotion pages: progress rings, the rolling toggle, the
// date picker and the bar-style sheet with its coloured backdrop.
#include "pages/page_host.h"
#include "presentation/widgets/bar_bottom_sheet.h"
#include "presentation/widgets/circular_progress_ring.h"
#include "presentation/widgets/date_picker_dialog.h"
#include "presentation/widgets/rolling_toggle.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace testing_support;

class PaymentsWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void ringSweep_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("sweep");
    QTest::newRow("none") << 0.0 << 0.0;
    QTest::newRow("a third") << 0.3 << 0.3;
    QTest::newRow("full") << 1.0 << 1.0;
    QTest::newRow("past full") << 1.2 << 1.0;
    QTest::newRow("negative") << -0.5 << 0.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
  }
  void ringSweep() {
    QFETCH(double, fraction);
    QFETCH(double, sweep);
    QCOMPARE(CircularProgressRing::sweepOf(fraction), sweep);
  }

  // The arc grows from 0 when first shown and moves from where it stands to a new fraction.
  void ringAnimates() {
    CircularProgressRing ring;
    ring.resize(100, 100);
    ring.setFraction(0.5);
    QCOMPARE(ring.shownFraction(), 0.0);
    ring.show();
    QTest::qWait(300);
    QVERIFY(ring.shownFraction() > 0 && ring.shownFraction() < 0.5);
    QVERIFY(waitUntil([&] { return ring.shownFraction() == 0.5; }, 2000));
    ring.setFraction(0.2);
    QTest::qWait(200);
    QVERIFY(ring.shownFraction() < 0.5 && ring.shownFraction() > 0.2);
    QVERIFY(waitUntil([&] { return std::abs(ring.shownFraction() - 0.2) < 1e-9; }, 2000));
    // Drawn: the arc's colour appears at the top of the ring.
    const QImage image = ring.grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2 + 3, 5 * image.height() / 100).blue() > 200, true);
  }

  // Whatever the counts, the centre text is drawn inside the ring's inner edge: no dark pixel
  // of it lies on the ring or beyond.
  void ringTextStaysInsideItsCircle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("side");
    QTest::newRow("small counts") << QStringLiteral("3/10") << 100;
    QTest::newRow("large counts") << QStringLiteral("100000/10") << 100;
    QTest::newRow("huge counts") << QStringLiteral("1000000000000/1000000000000") << 100;
    QTest::newRow("large counts, small ring") << QStringLiteral("100000/10") << 60;
  }
  void ringTextStaysInsideItsCircle() {
    QFETCH(QString, text);
    QFETCH(int, side);
    CircularProgressRing ring;
    ring.resize(side, side);
    ring.setCenterText(text);
    const QImage image = ring.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal inner = (side - 10) / 2.0 - 5;  // the stroke's inner edge (line width 10)
    const QPointF centre(side / 2.0, side / 2.0);
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) > 90) continue;  // not the text's ink
        const qreal d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
        QVERIFY2(d < inner, qPrintable(QStringLiteral("text at (%1,%2), %3 from the centre of %4").arg(x).arg(y).arg(d).arg(inner)));
        ++inside;
      }
    QVERIFY(inside > 10);  // the text is drawn
    QVERIFY(ring.textFont().pixelSize() >= CircularProgressRing::kMinTextPixels);
  }

  void rollingToggle() {
    RollingToggle toggle({QStringLiteral("PRIVADO"), QStringLiteral("lock-fill")},
                         {QStringLiteral("PUBLICO"), QStringLiteral("unlock-fill")});
    toggle.resize(240, 48);
    QSignalSpy changed(&toggle, &RollingToggle::changed);
    toggle.setCurrentText(QStringLiteral("PUBLICO"));
    QCOMPARE(toggle.currentIndex(), 1);
    QCOMPARE(changed.size(), 0);
    toggle.setCurrentText(QStringLiteral("otro"));
    QCOMPARE(toggle.currentText(), QStringLiteral("PUBLICO"));
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QCOMPARE(toggle.currentText(), QStringLiteral("PRIVADO"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("PRIVADO"));
    QTest::keyClick(&toggle, Qt::Key_Space);
    QCOMPARE(toggle.currentText(), QStringLiteral("PUBLICO"));
  }

  void datePicker() {
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("page"));
    const QDate today = QDate::currentDate();
    const QDate last = datePickerLastDay(QDateTime::currentDateTime());
    QCOMPARE(last, QDateTime::currentDateTime().addSecs(365 * 86400).date());
    RouteResult picked = showDatePicker(host.nav, today.addDays(-3), today, last);
    auto* picker = host.nav->findChild<DatePickerDialog*>();
    QCOMPARE(picker->selectedDate(), today);  // clamped into the range
    QCOMPARE(picker->calendar()->firstDayOfWeek(), Qt::Sunday);
    picker->calendar()->setSelectedDate(last.addDays(3));  // past the last day: refused
    QCOMPARE(picker->selectedDate(), last);
    QVERIFY(allLabels(picker).contains(QStringLiteral("SELECCIONAR FECHA")));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    QTRY_VERIFY(picked.isDone());
    QCOMPARE(picked.value().toDate(), last);
    RouteResult cancelled = showDatePicker(host.nav, today, today, last);
    host.nav->maybePop();  // the back action
    QTRY_VERIFY(cancelled.isDone());
    QVERIFY(!cancelled.value().isValid());
  }

  // The bar sheet: its own backdrop colour; a tap on the backdrop or a drag down closes it.
  void barSheet() {
    PageHost host({1280, 720});
    host.nav->push(new QWidget, QStringLiteral("page"));
    auto* content = new QLabel(QStringLiteral("contenido"));
    content->setMinimumHeight(300);
    RouteResult closed = BarBottomSheet::show(host.nav, content);
    auto* sheet = host.nav->findChild<BarBottomSheet*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->property("barrierColor").value<QColor>().rgb(), QColor(0xF9, 0xA8, 0x25).rgb());
    QVERIFY(sheet->panelRect().width() <= BarBottomSheet::kMaxWidth);
    QVERIFY(content->mapTo(sheet, QPoint()).y() > BarBottomSheet::kBarSpace);
    // A tap beside the panel (still on the sheet) is a tap on the backdrop.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, sheet->height() / 2));
    QTRY_VERIFY(closed.isDone());

    closed = BarBottomSheet::show(host.nav, new QLabel(QStringLiteral("otra")));
    sheet = host.nav->findChild<BarBottomSheet*>();
    const QPoint top(sheet->width() / 2, BarBottomSheet::kBarSpace + 5);
    QTest::mousePress(sheet, Qt::LeftButton, {}, top);
    QMouseEvent move(QEvent::MouseMove, top + QPoint(0, 150), sheet->mapToGlobal(top + QPoint(0, 150)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &move);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, top + QPoint(0, 150));
    QTRY_VERIFY(closed.isDone());
  }

 private:
  static QStringList allLabels(QWidget* root) {
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) out << l->text();
    return out;
  }
};

QTEST_MAIN(PaymentsWidgetsTest)
#include "payments_widgets_test.moc"
