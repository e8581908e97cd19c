// The balance PDF read back with the poppler tools: every line and table row in order
// (pdftotext), the standard Helvetica not embedded (pdffonts), A4 and the page count (pdfinfo),
// the logo on every page (pdfimages); and the export of the balance page end to end: the
// read, the file in the application-support folder and its opening.
#include "core/assets.h"
#include "core/http/transfer_limits.h"
#include "core/services/file_saver.h"
#include "pages/page_host.h"
#include "pages/fakes/payments_fixture.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/balance_pdf_export.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {

const QString kTitle = QStringLiteral("CORTE AL: 2026-12-14 16:05:09");

PaymentSummaryModel knownSummary(int rows) {
  PaymentSummaryModel s;
  s.servicios = 40;
  s.serviciosEfectivo = 34;
  s.serviciosTarjeta = 6;
  s.ingreso = 9120.5;
  s.ingresoEfectivo = 7870.5;
  s.ingresoTarjeta = 1250;
  s.comision = 1094.46;
  s.ivaDeComision = 175.11;
  s.retencionISR = 12.5;
  s.retencionIVA = 100;
  s.canceledorders = 2;
  s.totalcanceledorders = 310;
  for (int i = 0; i < rows; ++i)
    s.details.append({57, QString::number(1200 + i), 100.0 + i + 0.5, 10.25 + i, QStringLiteral("2025-01-05 13:02:11")});
  return s;
}

QByteArray logo() {
  QFile f(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages' lines as pdftotext reads them in drawing order, blanks collapsed.
QList<QStringList> pagesOf(const QString& pdf) {
  QList<QStringList> pages;
  for (const QString& page : run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).split(QLatin1Char('\f'))) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    if (!lines.isEmpty()) pages << lines;
  }
  return pages;
}

QString info(const QString& pdf, const QString& field) {
  for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(field + QLatin1Char(':'))) return line.mid(field.size() + 1).trimmed();
  return {};
}

// The open alert as "title | message".
QString alertOf(const PageHost& host) {
  QWidget* top = host.top();
  auto* t = top ? top->findChild<QLabel*>(QStringLiteral("dialogTitle")) : nullptr;
  auto* m = top ? top->findChild<QLabel*>(QStringLiteral("dialogMessage")) : nullptr;
  return t && m ? t->text() + QStringLiteral(" | ") + m->text() : QString();
}

QStringList simplified(const QStringList& lines) {
  QStringList out;
  for (const QString& l : lines) out << l.simplified();
  return out;
}

}  // namespace

class PaymentsPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils is missing (scripts/setup installs it)");
    shots_ = qEnvironmentVariable("PAYMENTS_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/payments_screenshots"));
    QDir().mkpath(shots_);
  }
  void init() {
    temp_.emplace();
    platform_.emplace();
    logInDemoRestaurant();
    setApplicationSupportFolderForTesting(temp_->folder() + QStringLiteral("/support"));
  }
  void cleanup() {
    setApplicationSupportFolderForTesting(QString());
    platform_.reset();
    temp_.reset();
  }

  // Every line of a known summary and every row of its table, in order, on one A4 page,
  // in the standard Helvetica and Helvetica-Bold, neither embedded.
  void knownSummaryReadsBack() {
    const PaymentSummaryModel s = knownSummary(3);
    const QString pdf = write(s, QStringLiteral("known.pdf"));
    const QStringList expected = simplified({
        "RESUMEN DE PAGO", kTitle, "PEDIDOS REALIZADOS: 40 Pedido(s)", "- PEDIDOS REALIZADOS EN EFECTIVO: 34 Pedido(s)",
        "- PEDIDOS REALIZADOS CON TARJETA: 6 Pedido(s)", "TU INGRESO: $ 9,120.50", "- INGRESO EN EFECTIVO: $ 7,870.50",
        "- INGRESO CON TARJETA: $ 1,250.00", "COMISIONES ZORP RADUVERE (IVA Incluido): $ 1,269.57",
        "IMPUESTO DIGITAL: $ 112.50", "+ PEDIDOS CANCELADOS - 2  Pedido(s) : $ 310.00", "TOTAL A PAGAR: $ 442.07",
        "RESUMEN", "ORDEN GANANCIA COMISIÓN FECHA", "#1200 $ 100.50 $ 10.25 2025-01-05", "#1201 $ 101.50 $ 11.25 2025-01-05",
        "#1202 $ 102.50 $ 12.25 2025-01-05"});
    const QList<QStringList> pages = pagesOf(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0], expected);

    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    QStringList fontRows = fonts.split(QLatin1Char('\n')).mid(2);
    fontRows.removeAll(QString());
    QCOMPARE(fontRows.size(), 2);
    for (const QString& row : fontRows) {
      const QStringList cols = row.simplified().split(QLatin1Char(' '));
      QVERIFY2(cols[0] == QLatin1String("Helvetica") || cols[0] == QLatin1String("Helvetica-Bold"), qPrintable(row));
      QCOMPARE(cols[1] + QLatin1Char(' ') + cols[2], QStringLiteral("Type 1"));
      QCOMPARE(cols[3], QStringLiteral("WinAnsi"));
      QCOMPARE(cols[4], QStringLiteral("no"));  // not embedded
    }
    QCOMPARE(info(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
  }

  // The lines that depend on the figures.
  void figureLines_data() {
    QTest::addColumn<double>("retencionIVA");
    QTest::addColumn<double>("cardIncome");
    QTest::addColumn<QString>("balanceLine");
    QTest::addColumn<bool>("digitalTax");
    // deductions: 1094.46 + 175.11 + 12.5 + IVA + 310
    QTest::newRow("in favour") << 100.0 << 2000.0 << "A FAVOR DEL COMERCIO $ 307.93" << true;
    QTest::newRow("exactly even") << 100.0 << 1692.07 << "TOTAL A PAGAR: $ 0.00" << true;
    QTest::newRow("no VAT retention") << 0.0 << 1000.0 << "TOTAL A PAGAR: $ 592.07" << false;
  }
  void figureLines() {
    QFETCH(double, retencionIVA);
    QFETCH(double, cardIncome);
    QFETCH(QString, balanceLine);
    QFETCH(bool, digitalTax);
    PaymentSummaryModel s = knownSummary(0);
    s.retencionIVA = retencionIVA;
    s.ingresoTarjeta = cardIncome;
    const QStringList lines = pagesOf(write(s, QStringLiteral("figures.pdf"))).value(0);
    QVERIFY2(lines.contains(balanceLine), qPrintable(lines.join('|')));
    QCOMPARE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("IMPUESTO DIGITAL")); }),
             digitalTax);
    // An empty list: the table is its header row.
    QCOMPARE(lines.last(), QStringLiteral("ORDEN GANANCIA COMISIÓN FECHA"));
    // The ISR retention lowers the balance even without the digital tax line (see the rows).
  }

  // Rows that do not fit continue on new pages, each with both bands and the header row.
  void longTableContinuesOnNewPages() {
    const PaymentSummaryModel s = knownSummary(120);
    const QString pdf = write(s, QStringLiteral("long.pdf"));
    const QList<QStringList> pages = pagesOf(pdf);
    QVERIFY(pages.size() >= 3);
    QCOMPARE(info(pdf, QStringLiteral("Pages")), QString::number(pages.size()));
    QStringList rows;
    for (int p = 0; p < pages.size(); ++p) {
      QCOMPARE(pages[p].first(), QStringLiteral("RESUMEN DE PAGO"));
      QCOMPARE(pages[p].count(QStringLiteral("ORDEN GANANCIA COMISIÓN FECHA")), 1);
      // On the later pages it is the table's first line, right under the header band.
      if (p > 0) QCOMPARE(pages[p].value(1), QStringLiteral("ORDEN GANANCIA COMISIÓN FECHA"));
      for (const QString& line : pages[p])
        if (line.startsWith(QLatin1Char('#'))) rows << line;
    }
    QCOMPARE(rows.size(), 120);
    for (int i = 0; i < 120; ++i) QVERIFY2(rows[i].startsWith(QStringLiteral("#%1 ").arg(1200 + i)), qPrintable(rows[i]));
    // The footer's logo on every page.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QSet<QString> pagesWithLogo;
    for (const QString& line : images.split(QLatin1Char('\n')).mid(2))
      if (line.simplified().split(QLatin1Char(' ')).value(2) == QLatin1String("image")) pagesWithLogo << line.simplified().split(QLatin1Char(' ')).first();
    QCOMPARE(pagesWithLogo.size(), pages.size());
    // The first and the last page as pictures, to be looked at.
    const QString base = shots_ + QStringLiteral("/pdf_page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, base + QStringLiteral("_first")});
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"), QStringLiteral("-f"),
                                     QString::number(pages.size()), QStringLiteral("-l"), QString::number(pages.size()), pdf,
                                     base + QStringLiteral("_last")});
  }

  // A failure answer still gives a document: the bands and the title line.
  void failureGivesTheBandsAndTheTitle() {
    const balance_pdf::Document doc = balance_pdf::write(kTitle, nullptr, logo());
    const QString pdf = saveTemp(doc.bytes, QStringLiteral("failure.pdf"));
    QCOMPARE(doc.pages, 1);
    QCOMPARE(pagesOf(pdf), (QList<QStringList>{{QStringLiteral("RESUMEN DE PAGO"), kTitle}}));
  }

  // Texts of the reply of any length: a cell is cut to its column and ends in an ellipsis,
  // the rest of the row and the document stay as they are.
  void longCellsAreCutToTheirColumn_data() {
    QTest::addColumn<int>("orderLength");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<QString>("row");  // the second table row as it reads back
    // 123.25 points of room at 8 points: "#", twenty "A" and the ellipsis.
    const QString cut = QStringLiteral("#") + QString(20, u'A') + QStringLiteral("… $ 101.50 $ 11.25 2222222222");
    QTest::newRow("60 000") << 60000 << 20 << 101.5 << cut;
    QTest::newRow("70 000") << 70000 << 20 << 101.5 << cut;
    QTest::newRow("200 000") << 200000 << 20 << 101.5 << cut;
    QTest::newRow("name 5 000") << 4 << 5000 << 101.5 << "#AAAA $ 101.50 $ 11.25 2222";
    QTest::newRow("huge amount") << 4 << 20 << 1e22 << "#AAAA $ 10,000,000,000,000,000,000,… $ 11.25 2222";
  }
  void longCellsAreCutToTheirColumn() {
    QFETCH(int, orderLength);
    QFETCH(int, nameLength);
    QFETCH(double, subtotal);
    QFETCH(QString, row);
    PaymentSummaryModel s = knownSummary(3);
    s.restaurantName = QString(nameLength, u'R');
    s.details[1].order = QString(orderLength, u'A');
    s.details[1].subtotal = subtotal;
    s.details[1].created = QString(orderLength, u'2');
    const QString pdf = write(s, QStringLiteral("long_cells.pdf"));
    QCOMPARE(info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QStringList lines = pagesOf(pdf).value(0);
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[14], QStringLiteral("#1200 $ 100.50 $ 10.25 2025-01-05"));
    QCOMPARE(lines[15], row);
    QCOMPARE(lines[16], QStringLiteral("#1202 $ 102.50 $ 12.25 2025-01-05"));
  }

  // A long cell in a table of many pages: the writer keeps going page after page.
  void longCellInALongTable() {
    PaymentSummaryModel s = knownSummary(200);
    s.details[0].order = QString(70000, u'A');
    const balance_pdf::Document doc = balance_pdf::write(kTitle, &s, logo());
    QVERIFY(doc.pages >= 4);
    const QString pdf = saveTemp(doc.bytes, QStringLiteral("long_cell_table.pdf"));
    QCOMPARE(info(pdf, QStringLiteral("Pages")), QString::number(doc.pages));
    QCOMPARE(pagesOf(pdf).last().last(), QStringLiteral("#1399 $ 299.50 $ 209.25 2025-01-05"));
  }

  // A line the writer cannot take (past its 65 535 bytes) ends the export with its own error,
  // however many pages were still to come.
  void overlongLineIsAnError() {
    PaymentSummaryModel s = knownSummary(200);
    QVERIFY_THROWS_EXCEPTION(PdfExportError, balance_pdf::write(QString(70000, u'T'), &s, logo()));
    QVERIFY_THROWS_EXCEPTION(PdfExportError, balance_pdf::write(QString(70000, u'T'), nullptr, logo()));
  }

  void textsTravelInWinAnsi() {
    QCOMPARE(balance_pdf::toWinAnsi(QStringLiteral("Taquería Ñ €")), QByteArray("Taquer\xED" "a \xD1 \x80"));
    QCOMPARE(balance_pdf::toWinAnsi(QStringLiteral("漢")), QByteArray("?"));
    QVERIFY_THROWS_EXCEPTION(PdfExportError, balance_pdf::write(kTitle, nullptr, QByteArray("not a picture")));
  }

  // The page's export: reads with its flag, saves under the cleaned name, opens the file.
  void pageExportSavesAndOpens() {
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return backend.count("/restaurant/getPaymentSummary") >= 1; }));
    page->setIncludeAgreements(false);
    const int before = backend.count("/restaurant/getPaymentSummary");
    await(page->PDFExport(kTitle));
    const QList<RecordedRequest> reads = backend.requestsTo("/restaurant/getPaymentSummary");
    QVERIFY(reads.size() > before);
    QCOMPARE(reads.last().body, QByteArray("{\"restaurant_id\":57,\"include_convenios\":0}"));
    const QString path = applicationSupportFolder() + QStringLiteral("/CORTE AL_ 2026-12-14 16_05_09.pdf");
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(pagesOf(path).value(0).value(12), QStringLiteral("RESUMEN"));
    QCOMPARE(platform_->urlLauncher.calls().size(), size_t(1));
    const QVariantMap args = platform_->urlLauncher.calls().back().arguments.toMap();
    QCOMPARE(QUrl(args.value(QStringLiteral("url")).toString()).toLocalFile(), path);
  }

  // A read that does not bring the figures writes no file, opens nothing and says why in an
  // alert over the page: a failure answer its message, no answer at all that the server did
  // not answer.
  void pageExportWithoutFigures_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << "offline" << "Actualmente no tienes conexion a internet";
    QTest::newRow("400") << "400" << "Sin registros de adeudos que mostrar";
    QTest::newRow("500") << "500" << "Error de servidor";
    QTest::newRow("not the expected JSON") << "unreadable" << "Error de servidor";
    QTest::newRow("no server") << "no server" << "El servidor no respondió.";
    QTest::newRow("silence") << "silence" << "El servidor no respondió.";
  }
  void pageExportWithoutFigures() {
    QFETCH(QString, answer);
    QFETCH(QString, text);
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return backend.count("/restaurant/getPaymentSummary") >= 1 && !page->readView()->isReading(); }));
    std::optional<Offline> offline;
    if (answer == QLatin1String("offline")) offline.emplace();
    if (answer == QLatin1String("400")) backend.on("/restaurant/getPaymentSummary", 400, "{}");
    if (answer == QLatin1String("500")) backend.on("/restaurant/getPaymentSummary", 500, "{}");
    if (answer == QLatin1String("unreadable")) backend.on("/restaurant/getPaymentSummary", 200, "{\"data\":[]}");
    if (answer == QLatin1String("silence")) {
      backend.on("/restaurant/getPaymentSummary",
                 [](const RecordedRequest&) { return ScriptedReply::withMode(ScriptedReply::Mode::hold); });
      http::setTransferTimeoutMsForTesting(400);
    }
    auto restore = qScopeGuard([] { http::setTransferTimeoutMsForTesting(0); });
    if (answer == QLatin1String("no server"))
      AppConfig::instance().setOverride(QStringLiteral("backend_url"), QStringLiteral("http://127.0.0.1:1"));
    QSignalSpy finished(page, &BalancePaymentPage::pdfExportFinished);
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("pdfButton")), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(host.names(), (QStringList{"balancePayment", "alert"}));
    QCOMPARE(alertOf(host), QStringLiteral("Exportar PDF | ") + text);
    QVERIFY(QDir(applicationSupportFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(platform_->urlLauncher.calls().empty());
  }

  // A file saved where no program opens it: the alert says where it is. A folder that cannot
  // be written: the alert says the PDF was not saved.
  void pageExportThatCannotOpenOrSave() {
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    platform_->urlLauncher.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    QSignalSpy finished(page, &BalancePaymentPage::pdfExportFinished);
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("pdfButton")), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.takeFirst().first().toBool(), false);
    const QStringList saved = QDir(applicationSupportFolder()).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    const QString path = applicationSupportFolder() + QLatin1Char('/') + saved.first();
    QCOMPARE(pagesOf(path).value(0).value(12), QStringLiteral("RESUMEN"));
    QCOMPARE(alertOf(host), QStringLiteral("Exportar PDF | El PDF se guardó en:\n") + QDir::toNativeSeparators(path) +
                                QStringLiteral("\n\nNo hay un programa para abrirlo en este equipo."));
    host.nav->pop();

    // The support folder's place is taken by a file: nothing can be written there.
    QFile blocker(temp_->folder() + QStringLiteral("/blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setApplicationSupportFolderForTesting(blocker.fileName() + QStringLiteral("/support"));
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("pdfButton")), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.takeFirst().first().toBool(), false);
    QCOMPARE(alertOf(host), QStringLiteral("Exportar PDF | No se pudo guardar el PDF en este equipo."));
    QCOMPARE(platform_->urlLauncher.calls().size(), size_t(1));
  }

 private:
  QString saveTemp(const QByteArray& bytes, const QString& name) {
    const QString path = temp_->folder() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
  }
  QString write(const PaymentSummaryModel& s, const QString& name) {
    return saveTemp(balance_pdf::write(kTitle, &s, logo()).bytes, name);
  }

  QString shots_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(PaymentsPdfTest)
#include "payments_pdf_test.moc"
