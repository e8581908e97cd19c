// The shared views every page builds on: the read view, the money entry, the swipe row, the
// network image with its disk cache, and the edit sheet.
#include "presentation/framework/navigator.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"

#include "fake_http_server.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <stdexcept>

using testing_support::waitUntil;

namespace {

// A read that answers after `ms`, with a value, a failure, or an error.
QCoro::Task<ApiResult<int>> answerAfter(int ms, ApiResult<int> result, bool throws = false) {
  // The wait comes before either outcome, so the caller holds a task that is still pending, even
  // for a read that will throw. The parameters are taken by value because the coroutine goes on
  // after the expression that passed them has ended.
  co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
  if (throws) throw std::runtime_error("broken reply");
  co_return result;
}

QByteArray pngBytes(QColor color) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(color);
  return testing_support::pngOf(image);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot named without that ending runs once for each row. The temporary
// cache folder is a member so that it outlasts the cases and is deleted with the test object.
class SharedWidgetsTest : public QObject {
  Q_OBJECT
  QTemporaryDir cache_;

 private slots:
  void initTestCase() { qputenv("RESTAURANT_CACHE_DIR", cache_.path().toUtf8()); }

  void readViewShowsSpinnerOnlyBeforeTheFirstAnswer() {
    ReadView view(QStringLiteral("Error al consultar"), new QLabel(QStringLiteral("rows")));
    int shownValue = 0;
    view.read<int>(answerAfter(20, ApiResult<int>::success(1)), [&](const int& v) { shownValue = v; });
    // No event loop has run since read() returned, so the answer cannot be in yet.
    QCOMPARE(view.showing(), ReadView::Showing::Spinner);
    QVERIFY(waitUntil([&] { return view.showing() == ReadView::Showing::Content; }));
    QCOMPARE(shownValue, 1);
    // A second read keeps the content on screen until it answers.
    view.read<int>(answerAfter(20, ApiResult<int>::success(2)), [&](const int& v) { shownValue = v; });
    QCOMPARE(view.showing(), ReadView::Showing::Content);
    QVERIFY(view.isReading());
    QVERIFY(waitUntil([&] { return shownValue == 2; }));
  }

  // The older read is the slower one. Its answer is due at 80 ms and the newer one's at 10 ms, so
  // a view that applied answers as they arrived would show 2 and then fall back to 1.
  void readViewShowsOnlyTheNewestRead() {
    ReadView view(QStringLiteral("Error"));
    QList<int> applied;
    view.read<int>(answerAfter(80, ApiResult<int>::success(1)), [&](const int& v) { applied << v; });
    view.read<int>(answerAfter(10, ApiResult<int>::success(2)), [&](const int& v) { applied << v; });
    QVERIFY(waitUntil([&] { return !view.isReading(); }));
    QCOMPARE(applied, QList<int>{2});
  }

  // Both rows end without a value. A failure carries its own text and that is shown; an exception
  // has no text for the user, so the one given to the view's constructor appears.
  void readViewFailuresAndErrors_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("expected");
    QTest::newRow("failure value as plain text") << false << QStringLiteral("<b>No se encontraron datos</b>");
    QTest::newRow("error shows the fixed text") << true << QStringLiteral("Error al consultar la información");
  }
  void readViewFailuresAndErrors() {
    QFETCH(bool, throws);
    QFETCH(QString, expected);
    ReadView view(QStringLiteral("Error al consultar la información"), new QLabel);
    bool applied = false;
    // Both rows pass the same failure value, but with throws set the exception leaves the
    // coroutine before co_return, so that value never reaches the view.
    view.read<int>(answerAfter(1, ApiResult<int>::failure(QStringLiteral("<b>No se encontraron datos</b>")), throws),
                   [&](const int&) { applied = true; });
    QVERIFY(waitUntil([&] { return view.hasAnswered(); }));
    QCOMPARE(view.message(), expected);
    QVERIFY(!applied);
    auto* label = view.findChild<QLabel*>(QStringLiteral("readMessage"));
    // Plain text format turns off QLabel's guess at rich text, which would take the bold tags in
    // the message as markup instead of showing them.
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  void readViewGoneBeforeTheAnswerIsSafe() {
    auto* view = new ReadView(QStringLiteral("Error"));
    bool applied = false;
    view->read<int>(answerAfter(20, ApiResult<int>::success(1)), [&](const int&) { applied = true; });
    delete view;
    // 60 ms with the event loop running takes the case well past the 20 ms answer, so a callback
    // that was still going to run would have run by the check.
    QTest::qWait(60);
    QVERIFY(!applied);
  }

  // Each row gives the whole text left by an edit. Only the digits count, and they are read as
  // cents: 0.055 is 0055, or 55 cents, shown as 0.55, and 12.3 is 123 cents, shown as 1.23.
  void currencyFormatter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "0.00";
    QTest::newRow("one digit") << "5" << "0.05";
    QTest::newRow("shift in") << "0.055" << "0.55";
    QTest::newRow("backspace") << "12.3" << "1.23";
    QTest::newRow("thousands") << "1234567" << "12,345.67";
    QTest::newRow("leading zeros") << "000100" << "1.00";
    QTest::newRow("twelve digits") << "999999999999" << "9,999,999,999.99";
    QTest::newRow("letters removed") << "1a2b" << "0.12";
    QTest::newRow("pasted with letters") << "12ab34" << "12.34";
    QTest::newRow("zeros only") << "000" << "0.00";
    QTest::newRow("a million") << "100000000" << "1,000,000.00";
    // Deleting a separator leaves the digits as they were, so the same figure comes back with the
    // separator restored.
    QTest::newRow("comma deleted") << "1234.56" << "1,234.56";
    QTest::newRow("full stop deleted") << "1,23456" << "1,234.56";
  }
  void currencyFormatter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const TextEditValue out = CurrencyInputFormatter::formatEditUpdate({QStringLiteral("0.00"), 4}, {typed, 0});
    QCOMPARE(out.text, shown);
    QCOMPARE(out.caret, int(shown.size()));
  }

  void currencyFormatterRefusesAThirteenthDigit() {
    const TextEditValue old{QStringLiteral("9,999,999,999.99"), 16};
    QCOMPARE(CurrencyInputFormatter::formatEditUpdate(old, {QStringLiteral("99999999999990"), 14}).text, old.text);
  }

  // Digits shift in from the right. From zero, 1 gives 0.01, x is dropped, 0 gives 0.10 and 5
  // gives 1.05, so three of the four keys change the amount.
  void moneyFieldTypesCents() {
    MoneyLineEdit field;
    field.setText(QStringLiteral("0"));
    field.show();
    field.setFocus();
    QSignalSpy changed(&field, &MoneyLineEdit::amountChanged);
    field.setCursorPosition(field.text().size());
    QTest::keyClicks(&field, QStringLiteral("1x05"));
    QCOMPARE(field.text(), QStringLiteral("1.05"));
    QCOMPARE(field.cents(), 105);
    QCOMPARE(field.amount(), 1.05);
    QVERIFY(changed.count() >= 3);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("0.10"));
    // A double a hair below 10.30 has to settle on 1030 cents, not 1029.
    field.setAmount(10.299999999999999);
    QCOMPARE(field.text(), QStringLiteral("10.30"));
  }

  // What the field shows after what the user does: typed keys, pastes, deletions, a
  // selection replaced. Steps: "type:<keys>", "paste:<text>", "back", "del", "all"
  // (select everything), "home", "right", "end".
  void moneyFieldKeepsItsFormat_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed") << qint64(0) << QStringList{"type:125"} << "1.25";
    QTest::newRow("typed past a thousand") << qint64(0) << QStringList{"type:123456"} << "1,234.56";
    QTest::newRow("twelve digits") << qint64(0) << QStringList{"type:777777777777"} << "7,777,777,777.77";
    QTest::newRow("a thirteenth digit is refused")
        << qint64(0) << QStringList{"type:7777777777777"} << "7,777,777,777.77";
    QTest::newRow("more after the thirteenth")
        << qint64(0) << QStringList{"type:77777777777778", "type:9"} << "7,777,777,777.77";
    // A refused digit must leave no trace: the backspace removes the twelfth digit, leaving
    // 77777777777, and not the one that was turned away.
    QTest::newRow("refused, then deleted")
        << qint64(0) << QStringList{"type:7777777777777", "back"} << "777,777,777.77";
    QTest::newRow("refused, then typed after a deletion")
        << qint64(0) << QStringList{"type:7777777777777", "back", "type:1"} << "7,777,777,777.71";
    QTest::newRow("deleted") << qint64(123456) << QStringList{"end", "back"} << "123.45";
    QTest::newRow("deleted to nothing") << qint64(12) << QStringList{"end", "back", "back", "back", "back"} << "0.00";
    // Home and right put the caret between the 1 and the comma, so the delete key takes only the
    // comma and the digits stay 123456.
    QTest::newRow("comma deleted") << qint64(123456) << QStringList{"home", "right", "del"} << "1,234.56";
    QTest::newRow("forward delete of a digit") << qint64(123456) << QStringList{"home", "del"} << "234.56";
    QTest::newRow("all selected and replaced") << qint64(123456) << QStringList{"all", "type:7"} << "0.07";
    QTest::newRow("all selected and deleted") << qint64(123456) << QStringList{"all", "back"} << "0.00";
    QTest::newRow("pasted with letters") << qint64(0) << QStringList{"all", "paste:12ab34"} << "12.34";
    // A paste that goes over the limit is refused as a whole; no part of it is added to 1.05.
    QTest::newRow("pasted, thirteen digits") << qint64(105) << QStringList{"end", "paste:1234567890123"} << "1.05";
    QTest::newRow("pasted over a selection, twelve digits")
        << qint64(105) << QStringList{"all", "paste:123456789012"} << "1,234,567,890.12";
    QTest::newRow("pasted at twelve, then typed")
        << qint64(0) << QStringList{"all", "paste:999999999999", "type:5", "back"} << "999,999,999.99";
  }
  void moneyFieldKeepsItsFormat() {
    QFETCH(qint64, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    MoneyLineEdit field;
    field.setCents(start);
    field.show();
    field.setFocus();
    field.setCursorPosition(field.text().size());
    QSignalSpy changed(&field, &MoneyLineEdit::amountChanged);
    for (const QString& step : steps) {
      if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClicks(&field, step.mid(5));
      } else if (step.startsWith(QLatin1String("paste:"))) {
        QGuiApplication::clipboard()->setText(step.mid(6));
        QTest::keySequence(&field, QKeySequence::Paste);
      } else if (step == QLatin1String("back")) {
        QTest::keyClick(&field, Qt::Key_Backspace);
      } else if (step == QLatin1String("del")) {
        QTest::keyClick(&field, Qt::Key_Delete);
      } else if (step == QLatin1String("all")) {
        field.selectAll();
      } else if (step == QLatin1String("home")) {
        QTest::keyClick(&field, Qt::Key_Home);
      } else if (step == QLatin1String("right")) {
        QTest::keyClick(&field, Qt::Key_Right);
      } else if (step == QLatin1String("end")) {
        QTest::keyClick(&field, Qt::Key_End);
      }
      // After every step: two decimals and separators, never more than 12 digits.
      QCOMPARE(field.text(), CurrencyInputFormatter::formatCents(field.cents()));
      // 10^12 cents is the smallest amount with thirteen digits.
      QVERIFY(field.cents() < 1000000000000LL);
    }
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.cursorPosition(), int(shown.size()));
    // A row can leave the amount as it was, as the refused paste does, so having no signal is
    // accepted. Otherwise the last one must carry the final amount in cents.
    if (!changed.isEmpty()) QCOMPARE(changed.last().first().toLongLong(), field.cents());
  }

  // Runs once for each answer, with a new navigator so that both start at depth 1. The swipe opens
  // the dialog through the confirm callback, and the result given to pop() decides whether the row
  // is dismissed or slides back.
  void swipeRowConfirmsBeforeItGoes() {
    for (const bool yes : {false, true}) {
      Navigator nav;
      nav.resize(400, 300);
      nav.push(new QWidget);
      auto* row = new SwipeRow(new QLabel(QStringLiteral("#1")));
      row->setParent(nav.top()->content());
      row->setGeometry(0, 0, 400, 60);
      // Giving a side a background is what makes the swipe in that direction possible; the other
      // side has none.
      row->setBackground(SwipeRow::Direction::EndToStart, {Qt::red, {}, QStringLiteral("ARCHIVAR")});
      RouteResult asked;
      row->setConfirm([&](SwipeRow::Direction) {
        asked = nav.showDialog(new QLabel(QStringLiteral("¿Seguro?")));
        return asked;
      });
      QSignalSpy gone(row, &SwipeRow::dismissed);
      row->swipe(SwipeRow::Direction::StartToEnd);  // not enabled: nothing
      QCOMPARE(nav.depth(), 1);
      row->swipe(SwipeRow::Direction::EndToStart);
      QVERIFY(row->isAwaitingConfirmation());
      QCOMPARE(nav.depth(), 2);
      nav.pop(yes);
      if (yes) {
        // The row learns the answer through the dialog's result, which may come after pop()
        // returns, so both branches wait.
        QVERIFY(waitUntil([&] { return gone.count() == 1; }));
        QVERIFY(!row->isVisible());
      } else {
        QVERIFY(waitUntil([&] { return row->offset() == 0; }));
        QCOMPARE(gone.count(), 0);
      }
    }
  }

  void swipeRowDraggedByMouseAndButtonsStillClick() {
    QWidget host;
    host.resize(400, 60);
    auto* content = new QWidget;
    auto* button = new QPushButton(QStringLiteral("VER MAS..."), content);
    button->setGeometry(300, 10, 90, 40);
    auto* row = new SwipeRow(content, &host);
    row->setGeometry(0, 0, 400, 60);
    row->setBackground(SwipeRow::Direction::EndToStart, {Qt::red, {}, QStringLiteral("ELIMINAR")});
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy swiped(row, &SwipeRow::swiped);
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // A drag of 60 % of the width to the left, starting on the button.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(45, 20));
    // Small steps let the row see a drag begin and grow, and take it over from the button that got
    // the press.
    for (int dx = 10; dx <= 240; dx += 10) QTest::mouseMove(button, QPoint(45 - dx, 20));
    QVERIFY(row->offset() < -200);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(45 - 240, 20));
    QCOMPARE(swiped.count(), 1);
    // Still the one click from before: the release that ends a drag must not press the button.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(waitUntil([&] { return row->offset() == 0; }));  // springs back

    // A short drag is not a swipe; a drag to the right is not allowed.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(45, 20));
    // Only the leftward side has a background, so the row must not move at all. The release at x
    // 105 is outside the 90 px wide button.
    for (int dx = 10; dx <= 60; dx += 10) QTest::mouseMove(button, QPoint(45 + dx, 20));
    QCOMPARE(row->offset(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(105, 20));
    QCOMPARE(swiped.count(), 1);
  }

  void networkImageLoadsOnceAndThenFromItsDiskCache() {
    FakeHttpServer server;
    // json() is used for its status and body; the content type is replaced afterwards. A max-age
    // of 86400 seconds keeps the reply fresh for a day, so a cached copy can be used without
    // asking the server again.
    ScriptedReply png = ScriptedReply::json(200, pngBytes(Qt::red));
    png.contentType = "image/png";
    png.extraHeaders = {{"Cache-Control", "max-age=86400"}, {"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}};
    server.setDefaultReply(png);
    const QString url = server.baseUrl() + QStringLiteral("/logo.png");

    NetworkImage a, b;
    QSignalSpy loadedA(&a, &NetworkImage::loaded), loadedB(&b, &NetworkImage::loaded);
    a.setUrl(url);
    b.setUrl(url);  // shares the request in flight
    QVERIFY(waitUntil([&] { return loadedA.count() == 1 && loadedB.count() == 1; }));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(a.image().pixelColor(0, 0), QColor(Qt::red));

    // Both earlier loads are over by now, so there is no request in flight to share, and the count
    // can stay at 1 only if a kept copy is used.
    NetworkImage c;
    QSignalSpy loadedC(&c, &NetworkImage::loaded);
    c.setUrl(url);
    QVERIFY(waitUntil([&] { return loadedC.count() == 1; }));
    QCOMPARE(server.requests().size(), 1);  // from the disk cache
    QVERIFY(!QDir(NetworkImage::cacheFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  }

  void networkImageFailureKeepsThePlaceholder() {
    FakeHttpServer server;
    server.setDefaultReply(ScriptedReply::json(404, "no"));
    NetworkImage view;
    QSignalSpy failed(&view, &NetworkImage::failed);
    view.setUrl(server.baseUrl() + QStringLiteral("/missing.png"));
    QVERIFY(waitUntil([&] { return failed.count() == 1; }));
    QVERIFY(!view.hasImage());
  }

  void symbolIconsComeFromTheBuiltInSet() {
    QVERIFY(hasSymbolIcon(QStringLiteral("telephone")));
    const QImage phone = symbolIcon(QStringLiteral("telephone"), 24, QColor(0xE6, 0x51, 0x00)).toImage();
    int inked = 0;
    // Only fully opaque pixels are compared, since the smoothed edges of the symbol have partial
    // alpha and their colour may be rounded.
    for (int y = 0; y < phone.height(); ++y)
      for (int x = 0; x < phone.width(); ++x)
        if (QColor c = phone.pixelColor(x, y); c.alpha() == 255) {
          ++inked;
          QCOMPARE(c.rgb(), QColor(0xE6, 0x51, 0x00).rgb());
        }
    // Without this the loop would also pass on a blank icon, as it would find no pixel to compare.
    QVERIFY(inked > 50);
    QVERIFY(!hasSymbolIcon(QStringLiteral("no-such-symbol")));
    const QImage none = symbolIcon(QStringLiteral("no-such-symbol"), 24).toImage();
    QCOMPARE(none.pixelColor(10, 10).alpha(), 0);
  }

  void editSheetSavesAndClosesAsABottomSheet() {
    Navigator nav;
    nav.resize(800, 600);
    nav.push(new QWidget);
    auto* sheet = new EditSheet(QStringLiteral("Escribe el nombre de la categoría."));
    QSignalSpy saved(sheet, &EditSheet::saveClicked);
    // show() puts the sheet on a route of its own and returns a result that is done once that
    // route is popped. Saving only emits the signal here, so the case closes the sheet itself.
    const RouteResult closed = EditSheet::show(nav.top()->content(), sheet);
    QCOMPARE(nav.top()->kind(), Route::Kind::BottomSheet);
    sheet->saveButton()->click();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(sheet->saveButton()->text(), QStringLiteral("GUARDAR CAMBIOS"));
    QVERIFY(sheet->height() <= 600);
    nav.pop();
    QVERIFY(waitUntil([&] { return closed.isDone(); }));
  }
};

QTEST_MAIN(SharedWidgetsTest)
#include "shared_widgets_test.moc"
