// The kit's behaviour that every page shares: the label that breaks a word too long for its
// width.
#include "pages/page_host.h"
#include "presentation/ui/label.h"

#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;

class KitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { temp_.emplace(); }
  void cleanup() { temp_.reset(); }

  // A word longer than the label's width breaks inside it: the label asks for no more width
  // than a few characters, keeps the whole text and grows in height instead.
  void aLongWordBreaksAnywhere() {
    const QString word(3000, QLatin1Char('W'));
    QLabel* breaking = ui::label(word, ui::text::body(), Qt::AlignLeft, ui::Wrap::Anywhere);
    QLabel* words = ui::label(QStringLiteral("Sin cebolla, por favor"), ui::text::body(), Qt::AlignLeft, ui::Wrap::Anywhere);
    QLabel* plain = ui::label(QStringLiteral("Sin cebolla, por favor"), ui::text::body(), Qt::AlignLeft, true);
    QWidget holder;
    holder.setFixedWidth(300);
    auto* column = new QVBoxLayout(&holder);
    for (QLabel* l : {breaking, words, plain}) column->addWidget(l);
    holder.show();
    QVERIFY(breaking->minimumSizeHint().width() < 100);
    QTRY_VERIFY(breaking->width() <= 300);
    QCOMPARE(breaking->text(), word);
    const int lines = breaking->heightForWidth(300) / breaking->fontMetrics().height();
    QVERIFY2(lines >= word.size() * breaking->fontMetrics().horizontalAdvance(QLatin1Char('W')) / 300, qPrintable(QString::number(lines)));
    // Text of ordinary words wraps as a wrapped label does.
    QCOMPARE(words->heightForWidth(120), plain->heightForWidth(120));
    QCOMPARE(words->grab().toImage(), plain->grab().toImage());
  }

 private:
  std::optional<TempPreferences> temp_;
};

QTEST_MAIN(KitTest)
#include "kit_test.moc"
