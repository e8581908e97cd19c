// The labels and the drop-down that fit their text to a narrow place: what they show at a
// width, and that the whole text is never lost.
#include "presentation/ui/elided_label.h"
#include "presentation/widgets/eliding_combo_box.h"
#include "presentation/ui/fitting_label.h"

#include <QFontMetrics>
#include <QTest>

namespace {

const QChar kEllipsis(0x2026);

// Measured with the label's present font, one line at a time, since ElidedLabel puts its own line
// breaks into text().
int widestLine(const QLabel& label) {
  int w = 0;
  for (const QString& line : label.text().split(QLatin1Char('\n')))
    w = std::max(w, QFontMetrics(label.font()).horizontalAdvance(line));
  return w;
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void clampedLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    const QString address = QStringLiteral("Avenida Reforma Poniente 1520 interior 4, Colonia Centro Histórico");
    QTest::newRow("fits on one line") << QStringLiteral(", ") << 200 << 3 << 1 << false;
    QTest::newRow("wraps within the lines") << address << 260 << 3 << 2 << false;
    QTest::newRow("cut at the last line") << address << 90 << 3 << 3 << true;
    QTest::newRow("one line") << address << 120 << 1 << 1 << true;
    // A word with no place to break cannot use the other two lines, so it is cut on the first.
    QTest::newRow("a word longer than the width")
        << QStringLiteral("contacto.pedidos.sucursal.centro@taqueriaelfogondelaabuela.com.mx") << 150 << 3 << 1 << true;
  }
  void clampedLabel() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, maxLines);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    ElidedLabel label(text, maxLines);
    // Shown before resize(), because Qt holds back the resize event of a hidden widget until it is
    // shown.
    label.show();
    label.resize(width, 100);
    QCOMPARE(label.text().count(QLatin1Char('\n')) + 1, lines);
    QCOMPARE(label.text().contains(kEllipsis), elided);
    QVERIFY(widestLine(label) <= width);
    QCOMPARE(label.fullText(), text);
    QCOMPARE(label.toolTip(), text);
    // Given room again, the whole text comes back.
    label.resize(2000, 100);
    // Equality also proves that the line breaks added for the narrow width are gone.
    QCOMPARE(label.text(), text);
  }

  void fittingLabel() {
    // 30 is the wanted pixel size and 14 the smallest allowed.
    FittingLabel label(QStringLiteral("$ 221675.00"), 30, 14);
    label.show();
    const QSize full = label.sizeHint();
    label.resize(full);
    QCOMPARE(label.shownPixelSize(), 30);
    QCOMPARE(label.text(), QStringLiteral("$ 221675.00"));

    // Narrower: a smaller font, the whole figure, the same hint and height.
    label.resize(full.width() * 2 / 3, full.height());
    QVERIFY(label.shownPixelSize() < 30 && label.shownPixelSize() >= 14);
    QCOMPARE(label.text(), QStringLiteral("$ 221675.00"));
    QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= label.width());
    // The hint must not follow the smaller font; a layout that went by it would keep the label
    // narrow and the full size would not return.
    QCOMPARE(label.sizeHint(), full);

    // Below the floor: the floor's size and an ellipsis, the whole figure as the tooltip.
    label.resize(30, full.height());
    QCOMPARE(label.shownPixelSize(), 14);
    QVERIFY(label.text().endsWith(kEllipsis));
    QCOMPARE(label.toolTip(), QStringLiteral("$ 221675.00"));

    label.resize(full);
    QCOMPARE(label.shownPixelSize(), 30);
    QCOMPARE(label.text(), QStringLiteral("$ 221675.00"));
    QVERIFY(label.toolTip().isEmpty());
  }

  void elidingComboBox() {
    ElidingComboBox box;
    box.addItems({QStringLiteral("COBRAR AL CLIENTE"), QStringLiteral("CONVENIO ZORP RADUVERE")});
    box.setCurrentIndex(1);
    box.show();
    box.resize(box.sizeHint());
    QCOMPARE(box.shownText(), QStringLiteral("CONVENIO ZORP RADUVERE"));
    // Only the shown text is cut; currentText() keeps the whole item for the code that reads the
    // choice.
    box.resize(110, box.sizeHint().height());
    QVERIFY(box.shownText().endsWith(kEllipsis));
    QVERIFY(box.shownText().startsWith(QStringLiteral("CON")));
    QCOMPARE(box.currentText(), QStringLiteral("CONVENIO ZORP RADUVERE"));
  }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
