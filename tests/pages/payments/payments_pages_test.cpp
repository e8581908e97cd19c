// The payment pages against a fake backend on loopback: the commission balance (layouts, rows,
// balance, pay notice, re-reads), the payment information, the card payment (with a fake card
// service) and the receipt with its invoice request and shared picture.
#include "core/services/card_payment_service.h"
#include "pages/page_host.h"
#include "pages/fakes/payments_fixture.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/payments/payment_info_page.h"
#include "presentation/pages/payments/payment_resume_page.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/read_view.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {

// The summary fixture with a few figures changed.
QByteArray summary(double cardIncome, double retencionIVA = 100, double retencionISR = 12.5) {
  // The other deductions stay as in the fixture, so the arguments alone set the balance. With the
  // defaults the deductions come to 1692.07: a card income of 1250 leaves 442.07 to pay, and 2000
  // leaves 307.93 in favour.
  nlohmann::json j = nlohmann::json::parse(paymentsFixture(QStringLiteral("summary_owing.json")).toStdString());
  j["data"]["ingreso_tarjeta"] = cardIncome;
  j["data"]["retencion_IVA"] = retencionIVA;
  j["data"]["retencion_ISR"] = retencionISR;
  return QByteArray::fromStdString(j.dump());
}

// Gives the top dialog's labels joined by "|", title first, as in "IMPORTANTE|...". With no route,
// or with a page on top, it gives an empty text, so a missing dialog fails the comparison and does
// not crash the test.
QString dialogText(PageHost& host) {
  Route* top = host.nav->top();
  if (!top || top->kind() != Route::Kind::Dialog) return {};
  return labels(top->content()).join(QLatin1Char('|'));
}

}  // namespace

// Each test scripts its own loopback backend, opens one page in a PageHost and checks labels,
// routes and request bodies. The backend is declared before the host, so the page is destroyed
// first and does not outlive the server it talks to. Preferences and fake plugins are renewed for
// each test by init.
class PaymentsPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    temp_.emplace();
    platform_.emplace();
    // The demo login comes last, once the temporary preferences and the fake plugins are in place.
    logInDemoRestaurant();
  }
  void cleanup() {
    // Released in the reverse order of init.
    platform_.reset();
    temp_.reset();
  }

  // ---- the commission balance ------------------------------------------------------------

  void balanceLayoutByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    // The two widths sit on either side of the limit, so a change from "above 600" to "600 and
    // above" would fail the first row.
    QTest::newRow("600 is narrow") << 600 << false;
    QTest::newRow("601 is wide") << 601 << true;
  }
  void balanceLayoutByWidth() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", [](const RecordedRequest&) {
      // The held answer freezes the page in its first waiting state, which can then be examined
      // without racing the reply.
      return ScriptedReply::withMode(ScriptedReply::Mode::hold, 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    });
    PageHost host({width, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    // Waiting for the request makes sure that the read is under way before the waiting state is
    // judged.
    QVERIFY(backend.server.waitForRequests(1));
    QCOMPARE(page->isWide(), wide);
    // Before the first answer: the narrow layout's box, or the wide layout's spinner.
    auto* box = page->findChild<QWidget*>(QStringLiteral("consultandoBalance"));
    // In the wide layout the box may be absent or just hidden; both count as not shown.
    QCOMPARE(box != nullptr && box->isVisible(), !wide);
    // The narrow layout already shows its heading while it waits; the wide one does not.
    QCOMPARE(labels(page).contains(QStringLiteral("RESUMEN DEL PAGO")), !wide);
    QCOMPARE(page->readView()->showing(), ReadView::Showing::Spinner);
    // Lets the held answer go, and the same page must move from the spinner to its content.
    backend.server.releaseHeld();
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QVERIFY(labels(page).contains(QStringLiteral("TU PAGO: ")));
    QCOMPARE(backend.requestsTo("/restaurant/getPaymentSummary").first().body,
             QByteArray("{\"restaurant_id\":57,\"include_convenios\":1}"));
  }

  // Too narrow for the four columns beside the summary, the list goes under it; beside it,
  // the list reaches down to the page's end, no blank below.
  void balanceDetailListHasItsRoom_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("beside");
    // The wide layout starts at 601, but the list moves beside the summary at 840. Between the two
    // the page is wide and still stacked, which the rows at 601 and 839 cover.
    QTest::newRow("601x720") << QSize(601, 720) << false;
    QTest::newRow("839x720") << QSize(839, 720) << false;
    QTest::newRow("840x720") << QSize(840, 720) << true;
    QTest::newRow("1280x720") << QSize(1280, 720) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
  }
  void balanceDetailListHasItsRoom() {
    QFETCH(QSize, size);
    QFETCH(bool, beside);
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    PageHost host(size);
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(page->isSideBySide(), beside);
    QTableView* table = page->detailView();
    // The table and the balance row are built with the content, so their geometry is read once
    // both can be found.
    QVERIFY(waitUntil([&] { return table->isVisible() && page->findChild<QWidget*>(QStringLiteral("balanceRow")); }));
    // Both rectangles are mapped into the page's coordinates; widgets with different parents
    // cannot be compared by their own positions.
    const QRect list(table->mapTo(page, QPoint(0, 0)), table->size());
    QWidget* balanceRow = page->findChild<QWidget*>(QStringLiteral("balanceRow"));
    const QRect summary(balanceRow->mapTo(page, QPoint(0, 0)), balanceRow->size());
    if (beside) {
      QVERIFY2(list.left() > summary.right(), "the list lies right of the summary");
      // Up to 39 pixels are allowed below the list for margins; more would mean that it does not
      // reach the page's end.
      QVERIFY2(page->height() - list.bottom() < 40, qPrintable(QStringLiteral("%1 px below the list").arg(page->height() - list.bottom())));
    } else {
      QVERIFY2(list.top() > summary.bottom(), "the list lies under the summary");
    }
    // Each column wide enough for its title: nothing cut to a few characters.
    for (int c = 0; c < 4; ++c) QVERIFY(table->columnWidth(c) >= 90);
  }

  // The rows, the balance line and the pay button for the balances that matter.
  void balanceRows_data() {
    QTest::addColumn<double>("cardIncome");
    QTest::addColumn<double>("retencionIVA");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("pay");
    QTest::addColumn<bool>("digitalTax");
    // deductions: 1094.46 + 175.11 + 12.5 + IVA + 310
    QTest::newRow("debt, online payment") << 1250.0 << 100.0 << true << "TU PAGO: " << "$ 442.07" << true << true;
    // The same debt of 442.07 as in the row before; just the city's setting takes the button away.
    QTest::newRow("debt, no online payment") << 1250.0 << 100.0 << false << "TU PAGO: " << "$ 442.07" << false << true;
    // 1094.46 + 175.11 + 12.5 + 100 + 310 is 1692.07, so nothing is left to pay. Zero still goes
    // under "TU PAGO: ", but without a button even where online payment is allowed.
    QTest::newRow("even: no button") << 1692.07 << 100.0 << true << "TU PAGO: " << "$ 0.00" << false << true;
    // 2000 - 1692.07 = 307.93. The label carries the direction, so the amount is shown without a
    // minus sign.
    QTest::newRow("in favour") << 2000.0 << 100.0 << true << "A FAVOR" << "$ 307.93" << false << true;
    // Without the 100 of VAT the deductions are 1592.07, which matches the card income exactly.
    // The zero shows that the 12.5 of ISR is still deducted although the digital tax line is gone.
    QTest::newRow("ISR without VAT retention") << 1592.07 << 0.0 << true << "TU PAGO: " << "$ 0.00" << false << false;
  }
  void balanceRows() {
    QFETCH(double, cardIncome);
    QFETCH(double, retencionIVA);
    QFETCH(bool, online);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(bool, pay);
    QFETCH(bool, digitalTax);
    // The setting has to be stored before the page opens, because it decides whether the button is
    // built; waitFor blocks until the coroutine has finished.
    QCoro::waitFor(prefs().setCiudadPermitePagosOnline(online));
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, summary(cardIncome, retencionIVA));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    const QStringList shown = labels(page->findChild<QWidget*>(QStringLiteral("balanceRow")));
    // The whole list is compared, so a second amount or a leftover label in the row would fail
    // too.
    QCOMPARE(shown, (QStringList{label, value}));
    QCOMPARE(page->payButton() != nullptr, pay);
    const QStringList all = labels(page);
    QCOMPARE(all.contains(QStringLiteral("IMPUESTO DIGITAL: ")), digitalTax);
    QVERIFY(all.contains(QStringLiteral("PEDIDOS CANCELADOS - 2  Pedido(s) : ")));
    QVERIFY(all.contains(QStringLiteral(" - $ 310.00")));
    QVERIFY(all.contains(QStringLiteral("CORTE AL: ") + page->cutDate()));
    // Nineteen characters is the length of a date with time, such as "2025-01-05 13:02:11".
    QCOMPARE(page->cutDate().size(), 19);
    QCOMPARE(page->detailView()->model()->rowCount(), 3);
    // Row 1 is the second order: the first column puts "#" before its number, and the last one
    // shows the day without a time.
    QCOMPARE(page->detailView()->model()->index(1, 0).data().toString(), QStringLiteral("#1202"));
    QCOMPARE(page->detailView()->model()->index(1, 3).data().toString(), QStringLiteral("2025-01-05"));
  }

  // A cut of ten thousand orders: the detail builds no widget per row, its first and last
  // orders can be scrolled to, and a new read keeps the place.
  void aLongCutBuildsNoWidgetPerRow() {
    // Builds a cut of n orders numbered from 30000, so row r has to show "#" and 30000 + r; for
    // 10000 orders the last is #39999.
    auto cut = [](int n) {
      nlohmann::json j = nlohmann::json::parse(summary(1250).toStdString());
      nlohmann::json details = nlohmann::json::array();
      for (int i = 0; i < n; ++i)
        details.push_back({{"restaurant_id", 57}, {"order", 30000 + i}, {"subtotal", 150.5}, {"comision", 18.06},
                           {"created", "2025-01-05 13:02:11"}});
      j["data"]["details"] = details;
      return QByteArray::fromStdString(j.dump());
    };
    // Holds the page's widget count for the short and the long cut; the two are compared after the
    // loop.
    QList<qsizetype> widgets;
    // Each size gets its own backend and page, so the counts start from equal conditions.
    for (const int n : {3, 10000}) {
      BackendFake backend;
      backend.on("/restaurant/getPaymentSummary", 200, cut(n));
      PageHost host({1280, 720});
      host.nav->pushNamed(QStringLiteral("balancePayment"));
      auto* page = qobject_cast<BalancePaymentPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
      QTableView* table = page->detailView();
      QCOMPARE(table->model()->rowCount(), n);
      widgets << page->findChildren<QWidget*>().size();
      // Going to the last row first means that the way back to row 0 is a real scroll as well and
      // not the place where the table started.
      for (const int row : {n - 1, 0}) {
        const QModelIndex index = table->model()->index(row, 0);
        table->scrollTo(index);
        QVERIFY(table->viewport()->rect().contains(table->visualRect(index)));
        QCOMPARE(index.data().toString(), QStringLiteral("#%1").arg(30000 + row));
      }
      // With 10000 orders, row 5000 at the top is a position away from both ends, so a table that
      // jumped to its start or end on the new read would be noticed.
      table->scrollTo(table->model()->index(n / 2, 0), QAbstractItemView::PositionAtTop);
      const int scroll = table->verticalScrollBar()->value();
      page->setIncludeAgreements(false);
      // The count rises when the request arrives, before the rows are replaced, so the end of the
      // read has to be waited for too.
      QVERIFY(waitUntil([&] { return backend.count("/restaurant/getPaymentSummary") == 2 && !page->readView()->isReading(); }));
      QCOMPARE(table->verticalScrollBar()->value(), scroll);
    }
    // 9997 more orders may not add a single widget.
    QCOMPARE(widgets.at(1), widgets.at(0));
  }

  // "PAGAR" only shows the notice with the contact address; nothing is paid or opened.
  void payButtonOnlyShowsTheNotice() {
    // Without this setting the page builds no pay button, whatever the debt.
    QCoro::waitFor(prefs().setCiudadPermitePagosOnline(true));
    // An address that differs from the usual one proves that the notice takes it from the
    // configuration.
    AppConfig::instance().setOverride(QStringLiteral("contact_email"), QStringLiteral("ventas@ejemplo.mx"));
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, summary(1250));
    PageHost host({1280, 720});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    // The button depends on the balance, so it is absent until the answer has come.
    QVERIFY(waitUntil([&] { return page->payButton() != nullptr; }));
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    const QString text = dialogText(host);
    QVERIFY2(text.startsWith(QStringLiteral("IMPORTANTE|Por cuestiones de seguridad esta funcionalidad no está disponible para "
                                            "aplicaciones de escritorio.\n Favor de comunicarse al área comercial o al correo "
                                            "ventas@ejemplo.mx")),
             qPrintable(text));
    QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("entendido")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{QStringLiteral("balancePayment")}; }));
    // The single request is the page's own read; neither the button nor closing the notice sent
    // anything.
    QCOMPARE(backend.server.requests().size(), 1);
    // The configuration object is shared by the whole process, and the payment information test
    // further down expects this address in its text.
    AppConfig::instance().setOverride(QStringLiteral("contact_email"), QStringLiteral("comercial@zorpraduvere.com"));
  }

  // The check box reads again with the other flag; the shown figures stay until the answer.
  void agreementsToggleReadsAgain() {
    BackendFake backend;
    // The handler captures this by reference, so the test can let the first answer through and
    // hold the second without scripting the path again.
    bool hold = false;
    backend.on("/restaurant/getPaymentSummary", [&](const RecordedRequest& r) {
      // The answer follows the flag in the request: with agreements 1250 gives "$ 442.07" to pay,
      // without them 2000 gives "$ 307.93" in favour. The label on screen therefore tells which
      // answer is shown.
      const bool include = BackendFake::bodyOf(r)["include_convenios"] == 1;
      ScriptedReply reply = ScriptedReply::json(200, summary(include ? 1250 : 2000));
      if (hold) reply.mode = ScriptedReply::Mode::hold;
      return reply;
    });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    auto* check = page->findChild<CheckMark*>(QStringLiteral("incluirConvenios"));
    QVERIFY(check->isChecked());
    hold = true;
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!check->isChecked());
    QVERIFY(!page->includeAgreements());
    // Ensures that the second read has reached the server and is being held before the old figures
    // are checked.
    QVERIFY(backend.server.waitForRequests(2));
    QCOMPARE(backend.server.requests().last().body, QByteArray("{\"restaurant_id\":57,\"include_convenios\":0}"));
    QVERIFY(labels(page).contains(QStringLiteral("$ 442.07")));  // still the first answer
    // With the second answer released, the new figure replaces the old one.
    backend.server.releaseHeld();
    QVERIFY(waitUntil([&] { return labels(page).contains(QStringLiteral("$ 307.93")); }));
  }

  void balanceFailureAndError_data() {
    readAnswerColumns();
    // Only the backend's "nothing to show" says there are no debts: a restaurant blocked for
    // its debt must not read that it owes nothing.
    QTest::newRow("nothing to show") << 400 << QByteArray("{}") << "Sin registros de adeudos que mostrar";
    // 500 and 502 lead to the same text, whether the body is JSON or a gateway's HTML page.
    QTest::newRow("server error") << 500 << QByteArray("{}") << "Error de servidor";
    QTest::newRow("bad gateway") << 502 << QByteArray("<html>Bad gateway</html>") << "Error de servidor";
    // A status of 200 does not suffice: the body breaks off after the colon, and a body that
    // cannot be parsed gets a text of its own.
    QTest::newRow("not the expected JSON") << 200 << QByteArray("{\"data\":") << "Error al consultar las notificaciones";
  }
  void balanceFailureAndError() {
    const ReadAnswer answer = fetchReadAnswer();
    const QString text = answer.text;
    BackendFake backend;
    PageHost host({420, 760});
    // Scripts the row's answer for the path and opens the page by its route; the result is checked
    // for null before it is used.
    auto* page = openAnswered<BalancePaymentPage>(host, backend, QStringLiteral("balancePayment"), "/restaurant/getPaymentSummary", answer);
    QVERIFY(page);
    QCOMPARE(page->readView()->message(), text);
    // A failed read leaves no figures to recalculate, so the check box stays hidden.
    QVERIFY(!page->findChild<CheckMark*>(QStringLiteral("incluirConvenios"))->isVisible());
  }

  // Widening past 600 builds the wide layout, waiting again, and reads anew.
  void wideningReadsAgain() {
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, summary(1250));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    // The count is taken before widening and compared with "greater than", so the test does not
    // depend on how many reads the resize causes.
    const int reads = backend.count("/restaurant/getPaymentSummary");
    host.resize({1280, 720});
    QVERIFY(page->isWide());
    // Checked right after the resize without a wait: the new layout must not open with the old
    // figures but start out waiting.
    QCOMPARE(page->readView()->showing(), ReadView::Showing::Spinner);
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QVERIFY(backend.count("/restaurant/getPaymentSummary") > reads);
    // The cancelled orders are worded differently here: the narrow layout has no "+" and puts " -
    // " before the amount. These two labels can therefore come from the wide layout alone.
    QVERIFY(labels(page).contains(QStringLiteral("+ PEDIDOS CANCELADOS - 2  Pedido(s) :")));
    QVERIFY(labels(page).contains(QStringLiteral("$ 310.00")));
  }

  // ---- payment information ---------------------------------------------------------------

  void paymentInfoAccounts_data() {
    QTest::addColumn<bool>("secondComplete");
    QTest::addColumn<int>("boxes");
    QTest::newRow("both accounts") << true << 2;
    // One empty text among the second account's four is enough to drop its whole box; the first
    // account is complete in both rows.
    QTest::newRow("second account missing one text") << false << 1;
  }
  void paymentInfoAccounts() {
    QFETCH(bool, secondComplete);
    QFETCH(int, boxes);
    // The three numbers of each account are all different, so a value shown under the wrong title
    // is noticed. The header text is included to prove that the page leaves it out.
    nlohmann::json j = {{"data",
                         {{"id", 1},
                          {"tax_id", 3},
                          {"instructions_header", "no se muestra"},
                          {"card1_account_holder", "Titular Uno"},
                          {"card1_account_number", "111"},
                          {"card1_clabe_number", "222"},
                          {"card1_card_number", "333"},
                          {"card2_account_holder", "Titular Dos"},
                          {"card2_account_number", "444"},
                          {"card2_clabe_number", secondComplete ? "555" : ""},
                          {"card2_card_number", "666"}}}};
    BackendFake backend;
    backend.on("/taxpaymentinfo/getPaymentInfo", 200, QByteArray::fromStdString(j.dump()));
    PageHost host({1280, 720});
    host.nav->pushNamed(QStringLiteral("PaymentInfoPage"));
    auto* page = qobject_cast<PaymentInfoPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(backend.requestsTo("/taxpaymentinfo/getPaymentInfo").first().body, QByteArray("{\"tax_id\":3}"));
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("account2")) != nullptr, boxes == 2);
    const QStringList first = labels(page->findChild<QWidget*>(QStringLiteral("account1")));
    // The box has its own order: holder, card, CLABE, account. It differs from the order of the
    // fields in the answer, where the account number comes before the card.
    QCOMPARE(first, (QStringList{"Titular Uno", "Número de tarjeta", "333", "CLABE", "222", "Número de cuenta", "111"}));
    QVERIFY(!labels(page).join(QLatin1Char(' ')).contains(QStringLiteral("no se muestra")));
    QVERIFY(labels(page).contains(
        QStringLiteral("Recuerda enviar tu comprobante de pago al área comercial o al correo comercial@zorpraduvere.com.")));
    // Each value copies, also twice in a row; leaving the page open does not read again.
    const QList<QToolButton*> copies = page->findChild<QWidget*>(QStringLiteral("account1"))->findChildren<QToolButton*>(QStringLiteral("copyButton"));
    QCOMPARE(copies.size(), 3);
    // The buttons follow the order of the box, so index 1 is the CLABE, 222, and index 2 the
    // account number, 111.
    QTest::mouseClick(copies[1], Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("222"));
    QTest::mouseClick(copies[2], Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("111"));
    QVERIFY(host.nav->findChild<QWidget*>(QStringLiteral("floatingMessage")));
    // From 1280 to 420 the balance page would change layout and a widening would read again; this
    // page must not. The short pause gives an unwanted request time to arrive before the count.
    host.resize({420, 760});
    QTest::qWait(50);
    QCOMPARE(backend.count("/taxpaymentinfo/getPaymentInfo"), 1);
  }

  // An empty data object is a valid answer and not a failure: the first account's box is drawn
  // with its three copy buttons, and the second is left out for lack of texts.
  void paymentInfoEmptyCity() {
    BackendFake backend;
    backend.on("/taxpaymentinfo/getPaymentInfo", 200, "{\"data\":{}}");
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("PaymentInfoPage"));
    auto* page = qobject_cast<PaymentInfoPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("account1")));
    QVERIFY(!page->findChild<QWidget*>(QStringLiteral("account2")));
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("account1"))->findChildren<QToolButton*>().size(), 3);
  }

  void paymentInfoFailures_data() {
    readAnswerColumns();
    // The statuses fall into the same three groups as on the balance page, with texts of this
    // page: nothing found, server error, and a body that cannot be parsed.
    QTest::newRow("400") << 400 << QByteArray("{}") << "No se encontraron datos";
    QTest::newRow("500") << 500 << QByteArray("{}") << "Error de servidor";
    QTest::newRow("error") << 200 << QByteArray("[1,") << "Error al consultar la información";
  }
  void paymentInfoFailures() {
    const ReadAnswer answer = fetchReadAnswer();
    const QString text = answer.text;
    BackendFake backend;
    PageHost host({420, 760});
    auto* page = openAnswered<PaymentInfoPage>(host, backend, QStringLiteral("PaymentInfoPage"), "/taxpaymentinfo/getPaymentInfo", answer);
    QVERIFY(page);
    QCOMPARE(page->readView()->message(), text);
  }

  // ---- card payment ----------------------------------------------------------------------

  void amountTexts() {
    // A whole amount keeps one decimal, 150 giving "150.0", while other amounts keep the digits
    // they have: 845.5 gives "845.5" and not "845.50".
    QCOMPARE(PaymentResumePage::amountText(150), QStringLiteral("150.0"));
    QCOMPARE(PaymentResumePage::amountText(19.99), QStringLiteral("19.99"));
    QCOMPARE(PaymentResumePage::amountText(845.5), QStringLiteral("845.5"));
    // The route argument is a list whose first entry is the amount, given as a number or as text;
    // both have to be read alike.
    QCOMPARE(PaymentResumePage::amountOf(QVariantList{150}), 150.0);
    QCOMPARE(PaymentResumePage::amountOf(QVariantList{QStringLiteral("1234.5")}), 1234.5);
  }

  void cardPageLayoutAndTotal() {
    PageHost host({600, 760});
    // 600 and 601 are the two sides of the same limit as on the balance page.
    host.nav->pushNamed(QStringLiteral("paymentResume"), QVariantList{150});
    auto* page = qobject_cast<PaymentResumePage*>(host.top());
    QVERIFY(!page->isWide());
    // On screen the amount has two decimals and the currency, unlike the plain "150.0" of
    // amountText.
    QVERIFY(labels(page).contains(QStringLiteral("$ 150.00 MXN")));
    QVERIFY(labels(page).contains(QStringLiteral("PANTALLA DE PAGO")));
    // Entered before the resize, so a form rebuilt empty for the wide layout would be caught.
    page->form()->holderField()->setText(QStringLiteral("Ana"));
    host.resize({601, 760});
    QVERIFY(page->isWide());
    QCOMPARE(page->form()->holderField()->text(), QStringLiteral("Ana"));  // kept across layouts
  }

  void cardFormEntry() {
    // The letter is dropped and the digits stop at 19, which in groups of four leaves a last group
    // of three.
    QCOMPARE(CreditCardForm::groupedNumber(QStringLiteral("4242a4242424242424242")), QStringLiteral("4242 4242 4242 4242 424"));
    // The slash comes in after the month's two digits; the single digit on the next line stays
    // without one.
    QCOMPARE(CreditCardForm::maskedExpiry(QStringLiteral("1228")), QStringLiteral("12/28"));
    QCOMPARE(CreditCardForm::maskedExpiry(QStringLiteral("1")), QStringLiteral("1"));
    // The preview hides all but the last four digits and keeps the grouping.
    QCOMPARE(CreditCardPreview::obscuredNumber(QStringLiteral("4242 4242 4242 4242")), QStringLiteral("**** **** **** 4242"));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("paymentResume"), QVariantList{150});
    auto* page = qobject_cast<PaymentResumePage*>(host.top());
    QVERIFY(!page->preview()->showsBack());
    page->form()->cvvField()->setFocus();
    // Focusing the security code turns the previewed card over. The turn is waited for, as it need
    // not be done when setFocus returns.
    QVERIFY(waitUntil([&] { return page->preview()->showsBack(); }));
    QCOMPARE(page->form()->numberField()->echoMode(), QLineEdit::Password);
    QCOMPARE(page->form()->cvvField()->echoMode(), QLineEdit::Password);
  }

  void cardChecksBeforePaying_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("text");
    // The rows fix the order of the checks. An empty field stops first; a holder of one space
    // counts as filled, so the second row gets as far as the expiry "1", which lacks its year.
    QTest::newRow("empty holder") << "4242424242424242" << "1230" << "" << "Todos los campos son obligatorios, favor de revisar";
    QTest::newRow("blank holder passes to the expiry check") << "4242424242424242" << "1" << " "
                                                             << "La fecha de vencimiento debe tener la forma MM/AA, favor de revisar";
  }
  void cardChecksBeforePaying() {
    QFETCH(QString, number);
    QFETCH(QString, expiry);
    QFETCH(QString, holder);
    QFETCH(QString, text);
    CardServiceStub stub;
    PageHost host({420, 760});
    // Built directly and not by route name, so that the stub's card service can be handed to the
    // constructor.
    auto* page = new PaymentResumePage(prefs(), QVariantList{150}, stub.service());
    host.nav->push(page, QStringLiteral("paymentResume"));
    fill(page, number, expiry, holder, QStringLiteral("123"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pagar")), Qt::LeftButton);
    // The message contains the word joiner U+2060, which is invisible but would make the
    // comparison fail, so it is taken out first.
    QCOMPARE(dialogText(host).remove(QChar(0x2060)), QStringLiteral("IMPORTANTE|") + text);
    // The two routes are the payment page and the alert.
    QCOMPARE(host.nav->depth(), 2);  // no wait dialog left behind
    // The checks come before the first call, so not even a payment method was asked for.
    QVERIFY(stub.server.requests().isEmpty());
  }

  // "MM/AA" of the expiry alert never breaks across two lines, whatever the window's width.
  void expiryAlertKeepsTheFormTogether() {
    CardServiceStub stub;
    PageHost host({420, 760});
    auto* page = new PaymentResumePage(prefs(), QVariantList{150}, stub.service());
    host.nav->push(page, QStringLiteral("paymentResume"));
    fill(page, QStringLiteral("4242424242424242"), QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("123"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pagar")), Qt::LeftButton);
    auto* message = host.nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"));
    QVERIFY(message);
    // As read, the text is the alert's own.
    QCOMPARE(QString(message->text()).remove(QChar(0x2060)),
             QStringLiteral("La fecha de vencimiento debe tener la forma MM/AA, favor de revisar"));
    // The label's text is laid out again at each even width from 180 to 600 pixels, so the line
    // end passes through the "MM/AA" at many positions without a window being resized.
    for (int width = 180; width <= 600; width += 2) {
      QTextDocument laidOut;
      laidOut.setDefaultFont(message->font());
      // Without the margin the document's full width is available to the text, so the widths tried
      // are the real line widths.
      laidOut.setDocumentMargin(0);
      laidOut.setPlainText(message->text());
      laidOut.setTextWidth(width);
      laidOut.size();  // lays it out
      QTextLayout* layout = laidOut.begin().layout();
      // A text that was not laid out has no lines; the loop below would then check nothing and
      // still pass.
      QVERIFY(layout->lineCount() >= 1);
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Trailing spaces are trimmed, since they would hide a slash at the end of the line.
        const QString text = message->text().mid(line.textStart(), line.textLength()).trimmed();
        // A break inside "MM/AA" would leave a line ending in the slash, or in the slash and the
        // joiner after it. The width is printed so that a failure can be repeated.
        QVERIFY2(!text.endsWith(QLatin1Char('/')) && !text.endsWith(QStringLiteral("/\u2060")), qPrintable(QString::number(width)));
      }
    }
  }

  // A charge is recorded with the backend before the receipt opens.
  void paymentRecordedThenReceipt() {
    BackendFake backend;
    backend.on("/transaction/createTransaction", 200, "{\"transaction_id\":9001}");
    // The receipt asks for the billing data when it opens; the refusal leaves its form empty,
    // which does not matter here.
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    CardServiceStub stub;
    PageHost host({420, 760});
    auto* page = new PaymentResumePage(prefs(), QVariantList{150}, stub.service());
    host.nav->push(page, QStringLiteral("paymentResume"));
    fill(page, QStringLiteral("4242 4242 4242 4242"), QStringLiteral("1230"), QStringLiteral("Ana"), QStringLiteral("123"));
    QSignalSpy done(page, &PaymentResumePage::payFinished);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pagar")), Qt::LeftButton);
    QVERIFY(done.wait(10000));
    // The success alert is pushed before the receipt and stays under it, so closing the receipt's
    // route would bring it to light.
    QCOMPARE(host.names(), (QStringList{"paymentResume", "alert", "bill"}));
    // The receipt gets the amount as the text made by amountText, wrapped in a list.
    QCOMPARE(host.nav->routes().at(2)->argument(), QVariant(QVariantList{QStringLiteral("150.0")}));
    // The first label is the title, the second the message; value() gives an empty text and does
    // not assert if there are fewer.
    QCOMPARE(labels(host.nav->routes().at(1)->content()).value(1), QStringLiteral("Tu pago fue realizado con exito."));
    const QList<RecordedRequest> records = backend.requestsTo("/transaction/createTransaction");
    QCOMPARE(records.size(), 1);
    const nlohmann::json body = BackendFake::bodyOf(records.first());
    QCOMPARE(body["restaurant_id"].get<int>(), 57);
    QCOMPARE(body["stripe_payment"].get<std::string>(), std::string("pi_1"));
    QCOMPARE(body["amount"].get<double>(), 150.0);
    QCOMPARE(QString::fromStdString(body["last_created"].get<std::string>()).size(), 19);
    // Four requests make one charge: the payment method, the customer, the intent and its
    // confirmation. A fifth would mean that something was sent twice.
    QCOMPARE(stub.server.requests().size(), 4);
    // Once the backend has the payment, the page must not hold on to its reference, or the next
    // "PAGAR" would record it again.
    QVERIFY(page->unrecordedPayment().isEmpty());
  }

  void paymentRefused() {
    BackendFake backend;
    CardServiceStub stub;
    // Replaces the answer of the first of the four operations, so the payment ends before an
    // intent exists.
    stub.method = ScriptedReply::json(402, "{\"error\":{\"message\":\"Your card's expiration year is invalid.\"}}");
    PageHost host({420, 760});
    auto* page = new PaymentResumePage(prefs(), QVariantList{150}, stub.service());
    host.nav->push(page, QStringLiteral("paymentResume"));
    fill(page, QStringLiteral("4242424242424242"), QStringLiteral("1220"), QStringLiteral("Ana"), QStringLiteral("123"));
    QSignalSpy done(page, &PaymentResumePage::payFinished);
    page->pay();
    QVERIFY(done.wait(10000));
    // The service's English message about the expiration year is shown in Spanish here, while a
    // plain decline is shown in the service's own words.
    QCOMPARE(dialogText(host), QStringLiteral("NOTIFICACION DE PAGO|Tu tarjeta ya expiro"));
    QCOMPARE(backend.count("/transaction/createTransaction"), 0);
    // The entries stay, so the user can correct the card without typing everything again.
    QCOMPARE(page->form()->holderField()->text(), QStringLiteral("Ana"));
  }

  // A charge the backend did not record is shown; "PAGAR" then records, never charges again.
  void unrecordedChargeIsShownAndRetried() {
    BackendFake backend;
    // Counts the attempts to record: the first gets a 500, each later one a 200.
    int answers = 0;
    backend.on("/transaction/createTransaction", [&](const RecordedRequest&) {
      return ++answers == 1 ? ScriptedReply::json(500, "{}") : ScriptedReply::json(200, "{\"transaction_id\":9002}");
    });
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    CardServiceStub stub;
    PageHost host({420, 760});
    auto* page = new PaymentResumePage(prefs(), QVariantList{150}, stub.service());
    host.nav->push(page, QStringLiteral("paymentResume"));
    fill(page, QStringLiteral("4242424242424242"), QStringLiteral("1230"), QStringLiteral("Ana"), QStringLiteral("123"));
    QSignalSpy done(page, &PaymentResumePage::payFinished);
    page->pay();
    QVERIFY(done.wait(10000));
    QVERIFY2(dialogText(host).contains(QStringLiteral("no pudo registrarse en tu balance (Error de servidor)")), qPrintable(dialogText(host)));
    QVERIFY(dialogText(host).contains(QStringLiteral("Referencia del pago: pi_1")));
    QCOMPARE(host.names().last(), QStringLiteral("alert"));
    // The page keeps the reference of the charge; this is what makes the next "PAGAR" record it
    // and not charge again.
    QCOMPARE(page->unrecordedPayment(), QStringLiteral("pi_1"));
    // Closes the alert so that the payment page is on top again.
    host.nav->pop();
    // The first body is saved for comparison with the second.
    const nlohmann::json first = BackendFake::bodyOf(backend.requestsTo("/transaction/createTransaction").first());
    page->pay();
    QVERIFY(done.wait(10000));
    // Still the four requests of the first attempt, so the second pay() did not go to the card
    // service.
    QCOMPARE(stub.server.requests().size(), 4);  // the card was charged once
    const QList<RecordedRequest> records = backend.requestsTo("/transaction/createTransaction");
    QCOMPARE(records.size(), 2);
    // Equal bodies mean that the retry reuses the first reference and date; a fresh date would
    // place the payment at a different moment.
    QVERIFY(BackendFake::bodyOf(records.last()) == first);  // the same payment and cut date
    QCOMPARE(host.names().last(), QStringLiteral("bill"));
  }

  // ---- receipt and invoice request -------------------------------------------------------

  void receiptOnlyInPortrait() {
    BackendFake backend;
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    PageHost host({1280, 720});
    // 1280x720 is wider than tall, so the page asks for the screen to be turned and shows no
    // receipt.
    host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("1234.5")});
    auto* page = qobject_cast<BillPage*>(host.top());
    QVERIFY(!page->showsReceipt());
    QVERIFY(labels(page).contains(QStringLiteral("GIRA TU PANTALLA")));
    host.resize({420, 760});
    QVERIFY(page->showsReceipt());
    // The argument "1234.5" gets a thousands comma and two decimals: "1,234.50".
    QCOMPARE(page->amountText(), QStringLiteral("1,234.50"));
    QVERIFY(labels(page->receipt()).contains(QStringLiteral("$1,234.50")));
    QVERIFY(labels(page->receipt()).contains(QStringLiteral("Restaurante: #57")));
    QVERIFY(labels(page->receipt()).contains(QStringLiteral("Taquería El Fogón")));
  }

  void invoiceRequest_data() {
    QTest::addColumn<QString>("regimen");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::newRow("sent, known regime") << "INCORPORACION FISCAL" << 1 << 200 << "SOLICITUD ENVIADA";
    // A regime the list does not know selects no entry, index -1, but must still be sent back
    // exactly as it was loaded.
    QTest::newRow("sent, other regime kept") << "601 - General de Ley" << -1 << 200 << "SOLICITUD ENVIADA";
    // The same input as in the first row; only the status of the answer differs, so the title
    // follows the answer and not the sending.
    QTest::newRow("refused is not reported as sent") << "INCORPORACION FISCAL" << 1 << 500 << "SOLICITUD NO ENVIADA";
  }
  void invoiceRequest() {
    QFETCH(QString, regimen);
    QFETCH(int, index);
    QFETCH(int, status);
    QFETCH(QString, title);
    const nlohmann::json info = {{"data",
                                  {{"name", "Fogón"},
                                   {"email_facturacion", "f@x.mx"},
                                   {"rfc", "FOG010203AB1"},
                                   {"razon_social", "Fogón SA"},
                                   {"direccion", "5 de Mayo 410"},
                                   {"cp", "72000"},
                                   {"ciudad", "Puebla"},
                                   {"correoFacturacion", ""},
                                   {"regimen", regimen.toStdString()}}}};
    BackendFake backend;
    backend.on("/restaurant/getBillingInfo", 200, QByteArray::fromStdString(info.dump()));
    backend.on("/transaction/billingRequest", status, "{\"data\":1}");
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("1234.5")});
    auto* page = qobject_cast<BillPage*>(host.top());
    // The fields are filled from this answer, so they are not read or edited before it has been
    // handled.
    QVERIFY(waitUntil([&] { return page->hasBillingInfo(); }));
    QCOMPARE(backend.requestsTo("/restaurant/getBillingInfo").first().body, QByteArray("{\"restaurant_id\":57}"));
    QCOMPARE(page->rfcField()->text(), QStringLiteral("FOG010203AB1"));
    QCOMPARE(page->regimeList()->currentIndex(), index);
    // Raises the receipt to make room for the invoice form.
    page->solicitarFactura();
    QCOMPARE(page->receiptPosition(), BillPage::ReceiptPosition::Raised);
    // isVisibleTo asks whether the button would show inside the page, so the answer does not
    // depend on the window itself being shown.
    QVERIFY(!page->findChild<QWidget*>(QStringLiteral("compartir"))->isVisibleTo(page));
    // Changed after loading from 72000 to 72001, so the request proves that it takes the fields as
    // they stand and not the data first read.
    page->cpField()->setText(QStringLiteral("72001"));
    QSignalSpy handled(page, &BillPage::requestHandled);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("solicitarFacturaButton")), Qt::LeftButton);
    QVERIFY(handled.wait(10000));
    // The exact bytes are compared: the order of the keys, the amount with its comma as on the
    // receipt, the edited postal code, the empty field sent as empty, and the regime.
    QCOMPARE(backend.requestsTo("/transaction/billingRequest").first().body,
             QByteArray("{\"restaurant_id\":57,\"name\":\"Taquería El Fogón\",\"amount\":\"1,234.50\",\"email_facturacion\":\"f@x.mx\","
                        "\"rfc\":\"FOG010203AB1\",\"razon_social\":\"Fogón SA\",\"direccion\":\"5 de Mayo 410\",\"cp\":\"72001\","
                        "\"ciudad\":\"Puebla\",\"correoFacturacion\":\"\",\"regimen\":\"") +
                 regimen.toUtf8() + "\"}");
    QVERIFY2(dialogText(host).startsWith(title + QLatin1Char('|')), qPrintable(dialogText(host)));
    const bool sent = status == 200;
    // The form goes away after a successful request alone; after a refusal the receipt stays
    // raised and the entries remain in reach.
    QCOMPARE(page->receiptPosition(), sent ? BillPage::ReceiptPosition::Lowered : BillPage::ReceiptPosition::Raised);
    if (sent)
      QCOMPARE(dialogText(host), QStringLiteral("SOLICITUD ENVIADA|Tu solicitud de factura ha sido enviada a nuestra area de "
                                                "contabilidad para su procesamiento. \n\nTu factura deberá estar lista en un lapso "
                                                "no mayor a 48 hrs. Gracias."));
  }

  // The tax regimes show the current one as the list opens, and the one under the pointer,
  // readable, also under the application's style.
  void regimeListIsReadable() {
    for (const bool styled : {false, true}) {
      if (styled) theme::applyApplicationStyle();
      // The guard removes the style sheet at the end of each pass. It also runs when a check fails
      // and returns early, so the style does not leak into later tests.
      const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
      BackendFake backend;
      backend.on("/restaurant/getBillingInfo", 400, "{}");
      PageHost host({420, 760});
      host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("150.0")});
      auto* page = qobject_cast<BillPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->hasBillingInfo(); }));
      // Makes a known entry the current one before the list is opened and its rows are judged.
      page->regimeList()->setCurrentIndex(1);
      QString why;
      QVERIFY2(listRowsReadable(page->regimeList(), 3, &why), qPrintable(why));
    }
  }

  void invoiceRequestWithoutAnswer() {
    BackendFake backend;
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    backend.on("/transaction/billingRequest", [](const RecordedRequest&) {
      // The server drops the connection without a status, so the page has to treat a network error
      // like a refusal and still report that it has finished.
      return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
    });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("150.0")});
    auto* page = qobject_cast<BillPage*>(host.top());
    // hasBillingInfo turns true after the 400 as well: it tells that the read is over, not that
    // there was data, as the empty field below shows.
    QVERIFY(waitUntil([&] { return page->hasBillingInfo(); }));
    QVERIFY(page->rfcField()->text().isEmpty());
    page->solicitarFactura();
    QSignalSpy handled(page, &BillPage::requestHandled);
    // Called directly; the button's click is covered by the test above.
    page->sendRequest();
    QVERIFY(handled.wait(10000));
    QVERIFY(dialogText(host).startsWith(QStringLiteral("SOLICITUD NO ENVIADA|")));
  }

  // The receipt's picture goes to a new file of its own; an earlier one stays as it was.
  void shareWritesANewFile() {
    BackendFake backend;
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    const QString folder = temp_->folder() + QStringLiteral("/Documentos");
    QDir().mkpath(folder);
    // This folder is a static setting shared by all receipts in the process, so the test sets it
    // back at its end.
    BillPage::setPicturesFolderForTesting(folder);
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("150.0")});
    auto* page = qobject_cast<BillPage*>(host.top());
    QSignalSpy shared(page, &BillPage::shared);
    page->takeScreenshotandShare();
    QVERIFY(shared.wait(10000));
    const QString firstPath = shared.first().first().toString();
    QFile(firstPath).open(QIODevice::ReadOnly);
    QFile earlier(firstPath);
    // The first picture is overwritten with a known text; if the second share used the same file,
    // the text would be gone.
    QVERIFY(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    earlier.write("earlier");
    earlier.close();
    page->takeScreenshotandShare();
    // This waits for the second emission, so last() below is the new path and first() still the
    // old one.
    QVERIFY(shared.wait(10000));
    const QString secondPath = shared.last().first().toString();
    QVERIFY(secondPath != firstPath);
    QFile check(firstPath);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("earlier"));
    // An image that cannot be loaded has a width of 0, so this proves that the file holds a
    // readable picture.
    QVERIFY(QImage(secondPath).width() > 0);
    // The container's size is a size_t, and QCOMPARE needs both sides to have the same type.
    QCOMPARE(platform_->share.calls().size(), size_t(2));
    const QVariantMap args = platform_->share.calls().back().arguments.toMap();
    QCOMPARE(platform_->share.calls().back().method, QStringLiteral("shareFile"));
    QCOMPARE(args.value(QStringLiteral("path")).toString(), secondPath);
    QCOMPARE(args.value(QStringLiteral("mimeType")).toString(), QStringLiteral("image/png"));
    QCOMPARE(args.value(QStringLiteral("text")).toString(), QStringLiteral("comisiones"));
    QCOMPARE(args.value(QStringLiteral("subject")).toString(), QStringLiteral("pago"));
    BillPage::setPicturesFolderForTesting(QString());
  }

  void closeOpensHome() {
    BackendFake backend;
    backend.on("/restaurant/getBillingInfo", 400, "{}");
    PageHost host({420, 760});
    RouteTable table = getRutas(prefs());
    // Takes the app's real route table and swaps home's builder for a bare widget, so the test
    // checks the navigation without opening the real home page and its reads.
    for (auto& [name, build] : table)
      if (name == QLatin1String("home")) build = [](const QVariant&) -> QWidget* { return new QWidget; };
    host.nav->setRouteTable(table);
    // An empty widget takes the payment page's place under the receipt, as in the real flow.
    host.nav->push(new QWidget, QStringLiteral("paymentResume"));
    host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("150.0")});
    QWidget* close = host.top()->findChild<QWidget*>(QStringLiteral("cerrar"));
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    // Home takes the receipt's place, while the payment page below it stays.
    QCOMPARE(host.names(), (QStringList{"paymentResume", "home"}));
  }

 private:
  // A card service on loopback whose four operations answer a payment that goes through.
  struct CardServiceStub {
    FakeHttpServer server;
    // A member, so a test can replace it after construction; the handler reads it when the request
    // arrives.
    ScriptedReply method = ScriptedReply::json(200, "{\"id\":\"pm_1\"}");
    CardServiceStub() {
      // The handler keeps a pointer to this stub, so the stub must stay where it was built; the
      // tests hold it as a local declared before the host.
      server.setHandler([this](const RecordedRequest& r) {
        if (r.path == "/v1/payment_methods") return method;
        if (r.path == "/v1/customers") return ScriptedReply::json(200, "{\"id\":\"cus_1\"}");
        if (r.path == "/v1/payment_intents") return ScriptedReply::json(200, paymentsFixture(QStringLiteral("payment_intent.json")));
        // Whatever path is left is taken as the confirmation of the intent, whose path contains an
        // id, and is answered as succeeded.
        return ScriptedReply::json(200, "{\"id\":\"pi_1\",\"status\":\"succeeded\"}");
      });
    }
    // The real service class is pointed at the loopback address, so its requests and its parsing
    // are tested too and just the remote end is replaced.
    std::shared_ptr<StripeService> service() {
      return std::make_shared<StripeService>(server.baseUrl(), QStringLiteral("sk_test_abcdefghijklmnopqrstuvwxyz01234567"));
    }
  };

  // Takes all four texts from the caller, so a test can leave one empty or incomplete. The expiry
  // is given without a slash, as in "1230".
  static void fill(PaymentResumePage* page, const QString& number, const QString& expiry, const QString& holder,
                   const QString& cvv) {
    page->form()->numberField()->setText(number);
    page->form()->expiryField()->setText(expiry);
    page->form()->holderField()->setText(holder);
    page->form()->cvvField()->setText(cvv);
  }

  // The fake plugins are declared after the preferences and so are destroyed before them, in the
  // same order as in cleanup.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Supplies main with a QApplication, which the widgets need; the moc file follows because the test
// class is defined in this .cpp.
QTEST_MAIN(PaymentsPagesTest)
#include "payments_pages_test.moc"
