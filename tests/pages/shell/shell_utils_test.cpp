// The shared formatting helpers, version texts, links and the legal texts' markup.
#include "core/async/platform_channel.h"
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/pages/shell/legal_markup.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/utils/launchers.h"
#include "presentation/utils/sem_version.h"
#include "presentation/utils/utils.h"
#include "support/test_support.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

using namespace testing_support;

// Lets QTest::addColumn and QFETCH carry a list of spans in the markup table. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(QList<TextSpan>)

namespace {

// The URL launcher's calls, answered by "can it open this link?".
struct Launcher {
  // canOpen decides only the "canLaunch" question; any other method is answered with true. A test
  // that calls setAnswer on the channel replaces this whole handler, canOpen included.
  explicit Launcher(std::function<bool(const QString&)> canOpen)
      : channel(QString::fromLatin1(channels::kUrlLauncher), [canOpen](const engine::MethodCall& c, engine::MethodResult& r) {
          const QString url = c.arguments.toMap().value(QStringLiteral("url")).toString();
          if (c.method == QLatin1String("canLaunch"))
            r.success(canOpen(url));
          else
            r.success(true);
        }) {}
  // Gives each "launch" call in order as the link, a space and the mode. The "canLaunch" questions
  // are left out, so an unchanged count after a refused link proves that nothing was opened.
  QStringList launched() const {
    QStringList out;
    for (const auto& c : channel.calls())
      if (c.method == QLatin1String("launch"))
        out << c.arguments.toMap().value(QStringLiteral("url")).toString() + QLatin1Char(' ') +
                   c.arguments.toMap().value(QStringLiteral("mode")).toString();
    return out;
  }
  // Open to the tests so they can swap the answer halfway. Calls recorded before a swap stay in
  // the list, which the final count in whatsappNeverFails relies on.
  FakeChannel channel;
};

// QCoro::waitFor does not come back from a task that throws: the error is caught inside.
QCoro::Task<> catching(QCoro::Task<> task, QString* text) {
  // The await has to sit inside the try, since a task's error is rethrown where it is awaited.
  // Only LaunchError is caught; another exception type would still escape into waitFor. The text
  // pointer must stay valid until the task ends, which failureOf ensures by waiting.
  try {
    co_await task;
  } catch (const LaunchError& e) {
    *text = e.text();
  }
}

// Starts from a marker that no expected message equals, so a task that ends without a LaunchError
// fails the comparison instead of passing as an empty text.
QString failureOf(QCoro::Task<> task) {
  QString text = QStringLiteral("<no failure>");
  QCoro::waitFor(catching(std::move(task), &text));
  return text;
}

}  // namespace

// Table-driven checks pair a _data function, which lists inputs and expected results, with a
// function of the same name that runs once per row. The link tests create a Launcher first, so the
// helpers' platform calls land on the fake channel, and then compare what was launched or the
// error text. Overrides go to the shared AppConfig instance and are not undone here, so a test
// that depends on a setting writes it before use.
class ShellUtilsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rounding comes before grouping and before the sign is chosen: 999.999 becomes 1000.00 and only
  // then gains its comma, while -0.001 rounds to zero and loses its minus.
  void currency_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouping and two decimals") << 1234.5 << "1,234.50";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("negative") << -20.0 << "-20.00";
    QTest::newRow("millions") << 1234567.0 << "1,234,567.00";
    QTest::newRow("negative with grouping") << -1234567.891 << "-1,234,567.89";
    QTest::newRow("rounds up into a new group") << 999.999 << "1,000.00";
    QTest::newRow("no minus for a zero amount") << -0.001 << "0.00";
    QTest::newRow("three digits, no separator") << 100.0 << "100.00";
  }
  void currency() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatNumbertoCurrency(value), text);
  }

  // The change is textual, with no time zone conversion: the T turns into ". " and a closing
  // ".000Z" is removed, so 13:45:10 stays 13:45:10. Other fractions such as ".123Z" are kept
  // whole, and text without a T passes through.
  void fecha_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("backend timestamp") << "2024-05-01T13:45:10.000Z" << "2024-05-01. 13:45:10";
    QTest::newRow("milliseconds kept") << "2024-05-01T13:45:10.123Z" << "2024-05-01. 13:45:10.123Z";
    QTest::newRow("date only") << "2024-05-01" << "2024-05-01";
    QTest::newRow("empty") << "" << "";
  }
  void fecha() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(formateaFecha(in), out);
  }

  // Characters other than 0 to 9 go first, then a leading 52 is dropped only if exactly twelve
  // digits remain. "+52 (55) 1234-5678" gives 525512345678 and then 5512345678, while 52123456789
  // has eleven digits and keeps its 52. Digits of other scripts are removed too, so a general
  // Unicode digit test would break the last row.
  void phone_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("country code dropped") << "+52 (55) 1234-5678" << "5512345678";
    QTest::newRow("12 digits not starting 52") << "+44 20 7946 0958" << "442079460958";
    QTest::newRow("11 digits starting 52 kept") << "52 1 234 5678 9" << "52123456789";
    QTest::newRow("ten digits") << "55-1234-5678" << "5512345678";
    QTest::newRow("no digits") << "sin teléfono" << "";
    QTest::newRow("non-ASCII digits dropped") << "٥٥12345678" << "12345678";
  }
  void phone() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(cleanPhone(in), out);
  }

  void distance_data() {
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lng1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lng2");
    QTest::addColumn<double>("km");
    QTest::newRow("same point") << 19.4326 << -99.1332 << 19.4326 << -99.1332 << 0.0;
    // One degree along the equator is 2·π·6378.137/360 = 111.32 km.
    QTest::newRow("one degree of longitude") << 0.0 << 0.0 << 0.0 << 1.0 << 111.0;
    // Half of 111.32 is 55.66, which gives 56, while the full degree goes down to 111. Together
    // the two rows pin rounding to the nearest whole kilometre, ruling out both truncating and
    // always rounding up.
    QTest::newRow("half a degree rounds up") << 0.0 << 0.0 << 0.0 << 0.5 << 56.0;
    QTest::newRow("order does not matter") << 0.0 << 1.0 << 0.0 << 0.0 << 111.0;
    // Half the circumference, π·6378.137 = 20037.51, is the farthest apart two points can be, and
    // rounds to 20038.
    QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << 20038.0;
  }
  void distance() {
    QFETCH(double, lat1);
    QFETCH(double, lng1);
    QFETCH(double, lat2);
    QFETCH(double, lng2);
    QFETCH(double, km);
    // QCOMPARE allows doubles a small relative difference, but that allowance vanishes when 0 is
    // expected, so the same-point row needs an exact zero.
    QCOMPARE(getDistanceBetween2points(lat1, lng1, lat2, lng2), km);
  }

  // An empty optional means the field is valid. The text is not trimmed, so a single space already
  // counts as filled.
  void requiredField() {
    QCOMPARE(fieldFormRequiredValidation(QString()), std::optional<QString>(QStringLiteral("Campo requerido")));
    QCOMPARE(fieldFormRequiredValidation(QStringLiteral(" ")), std::nullopt);
    QCOMPARE(fieldFormRequiredValidation(QStringLiteral("Calle 5")), std::nullopt);
  }

  // A square counts as portrait: 600 x 600 passes and one more pixel of width fails. The widget is
  // never shown, as resize alone sets its size.
  void portrait() {
    QWidget w;
    w.resize(600, 600);
    QVERIFY(isPortrait(&w));
    w.resize(601, 600);
    QVERIFY(!isPortrait(&w));
  }

  void weekdayHasNoAccents() {
    const QStringList week = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    // QDate numbers the days from 1 for Monday to 7 for Sunday, hence the minus one for a list
    // that starts at 0.
    QCOMPARE(getTodayDayofWeek(), week.at(QDate::currentDate().dayOfWeek() - 1));
  }

  void shareTextNamesTheRestaurant() {
    // Set before the call, because the last line of the shared text is this configured link.
    AppConfig::instance().setOverride(QStringLiteral("download_link"), QStringLiteral("https://descarga.example/app"));
    const QStringList lines = shareText(QStringLiteral("Taquería El Fogón")).split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{"*Taquería El Fogón*", "¡Ya estamos en Zorp Raduvere!🥳",
                                 "Vive la nueva experiencia de pedir a domicilio 📲", "", "Descarga la app aquí 👇", "",
                                 "https://descarga.example/app"}));
  }

  // "Newer" is strict, so equal versions give false. A missing third number is accepted, and "2.1"
  // already wins on its second number. A pre-release ranks below its release, and with equal
  // leading identifiers the longer list ranks higher, as alpha.1 does over alpha.
  void versions_data() {
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("minor only") << "2.1" << "2.0.63" << true;
    QTest::newRow("same") << "2.0.63" << "2.0.63" << false;
    QTest::newRow("pre-release of the same") << "2.0.63-beta" << "2.0.63" << false;
    QTest::newRow("build data ignored") << "2.0.64+7" << "2.0.63" << true;
    // Compared as text, "100" would sort before "63" and this update would go unnoticed.
    QTest::newRow("numbers, not texts") << "2.0.100" << "2.0.63" << true;
    QTest::newRow("release above its pre-release") << "1.0.0" << "1.0.0-rc.1" << true;
    QTest::newRow("alpha below alpha.1") << "1.0.0-alpha.1" << "1.0.0-alpha" << true;
    QTest::newRow("numeric below alphanumeric") << "1.0.0-alpha.beta" << "1.0.0-alpha.1" << true;
    QTest::newRow("numeric identifiers as numbers") << "1.0.0-beta.11" << "1.0.0-beta.2" << true;
    QTest::newRow("texts compared as texts") << "1.0.0-rc.1" << "1.0.0-beta.11" << true;
    QTest::newRow("fourth number ignored") << "2.0.63.9" << "2.0.63" << false;
    QTest::newRow("older") << "1.9.99" << "2.0.0" << false;
  }
  void versions() {
    QFETCH(QString, published);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(SemVersion::parse(published) > SemVersion::parse(installed), newer);
  }

  void malformedVersions_data() {
    QTest::addColumn<QString>("text");
    // "2.1" alone is valid, so its variants fail only for what was added: a letter or space in
    // front, a "-" or "+" with nothing after it, or an empty identifier between two dots. The
    // empty text gets a readable row name in place of a blank one.
    for (const char* t : {"", "2..1", "v2.1", " 2.1", "2.1-", "2.1+", "2.a", "2.1-be ta", "2.1+build..1", "-1.0"})
      QTest::newRow(t[0] ? t : "empty") << QString::fromLatin1(t);
  }
  void malformedVersions() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SemVersion::parse(text));
  }

  void launchUrlOpensOrFails() {
    Launcher launcher([](const QString& url) { return url.startsWith(QLatin1String("https://")); });
    QCoro::waitFor(launchURL(QStringLiteral("https://zorpraduvere.com/tips?id=5")));
    QCOMPARE(launcher.launched(), QStringList{"https://zorpraduvere.com/tips?id=5 platformDefault"});
    QCOMPARE(failureOf(launchURL(QStringLiteral("ftp://zorpraduvere.com/x"))),
             QStringLiteral("No se puede abrir la ruta: ftp://zorpraduvere.com/x"));
    // Still one: the refused ftp link raised its error without a launch being tried.
    QCOMPARE(launcher.launched().size(), 1);
  }

  void phoneCallLinks() {
    Launcher launcher([](const QString&) { return true; });
    QCoro::waitFor(launchPhoneCall(QStringLiteral("+52 (55) 1234-5678")));
    // The number goes into the link as typed, unlike in launchWhatsapp, which strips it to its
    // digits. Only the space needs encoding here.
    QCOMPARE(launcher.launched(), QStringList{"tel:+52%20(55)%201234-5678 platformDefault"});
    // What a link path cannot hold is encoded, so the number cannot add a query or fragment.
    QCOMPARE(phoneCallLink(QStringLiteral("555?x=1#y")).toString(QUrl::FullyEncoded), QStringLiteral("tel:555%3Fx=1%23y"));
    // From here both the question and the launch itself are answered with false, and the error
    // must name the number that was dialled.
    launcher.channel.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    QCOMPARE(failureOf(launchPhoneCall(QStringLiteral("5512345678"))),
             QStringLiteral("No se pudo completar la llamada al: 5512345678"));
  }

  void mapLinks() {
    QString refuse;
    Launcher launcher([&refuse](const QString& url) { return refuse.isEmpty() || !url.startsWith(refuse); });
    QCoro::waitFor(launchMap(QStringLiteral("19.4326"), QStringLiteral("-99.1332")));
    refuse = QStringLiteral("https://www.google.com");
    QCoro::waitFor(launchMap(QStringLiteral("19.4326"), QStringLiteral("-99.1332")));
    QCOMPARE(launcher.launched(),
             (QStringList{"https://www.google.com/maps/search/?api=1&query=19.4326,-99.1332 platformDefault",
                          "https://maps.apple.com/?sll=19.4326,-99.1332 platformDefault"}));
    refuse = QStringLiteral("https://");
    QCOMPARE(failureOf(launchMap(QStringLiteral("1"), QStringLiteral("2"))),
             QStringLiteral("No se puede abrir la direccion del mapa"));
    // Text from outside stays one query value.
    const QUrl hostile = googleMapsLink(QStringLiteral("1&api=2"), QStringLiteral("3#x %41+"));
    // The percent sign is encoded as well, so "%41" travels as %2541 and is not read back as "A".
    // The plus becomes %2B, since a bare one is often taken for a space in a query. The comma
    // joining the two coordinates stays plain.
    QCOMPARE(hostile.toString(QUrl::FullyEncoded),
             QStringLiteral("https://www.google.com/maps/search/?api=1&query=1%26api%3D2,3%23x%20%2541%2B"));
    // Decoding gives back both inputs unchanged around the comma, so the encoding loses nothing.
    QCOMPARE(QUrlQuery(hostile).queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
             QStringLiteral("1&api=2,3#x %41+"));
  }

  void whatsappNeverFails() {
    Launcher launcher([](const QString&) { return true; });
    QCoro::waitFor(launchWhatsapp(QStringLiteral("+52 (55) 1234-5678")));
    // The country code is gone from the number, and the mode is externalApplication where the
    // other links use platformDefault.
    QCOMPARE(launcher.launched(), QStringList{"https://api.whatsapp.com/send?phone=5512345678 externalApplication"});
    // First a refusal, then a channel error: neither may escape the helper. An exception would
    // leave waitFor hanging, so reaching the last line is itself part of the check, and the count
    // of one comes from the first call alone.
    launcher.channel.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    QCoro::waitFor(launchWhatsapp(QStringLiteral("5512345678")));
    launcher.channel.setAnswer(
        [](const engine::MethodCall&, engine::MethodResult& r) { r.error(QStringLiteral("x"), QStringLiteral("y")); });
    QCoro::waitFor(launchWhatsapp(QStringLiteral("5512345678")));  // caught and printed
    QCOMPARE(launcher.launched().size(), 1);
  }

  void installerLinks_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::newRow("published version") << "2.0.64"
                                       << "https://maker.example/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v2.0.64.exe";
    QTest::newRow("empty version") << "" << "https://maker.example/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v.exe";
    // The version is used as given, not parsed: the build part stays in the file name even though
    // the version comparison ignores it.
    QTest::newRow("build data kept") << "2.0.64+7"
                                     << "https://maker.example/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v2.0.64+7.exe";
    // The slash and question mark are encoded, so the text stays inside one file name and cannot
    // climb a folder or start a query.
    QTest::newRow("no new path segment") << "../x?y"
                                         << "https://maker.example/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v..%2Fx%3Fy.exe";
  }
  void installerLinks() {
    QFETCH(QString, version);
    QFETCH(QString, url);
    // Set before the page is built, because the installer link starts with this address.
    AppConfig::instance().setOverride(QStringLiteral("maker_url"), QStringLiteral("https://maker.example"));
    QCOMPARE(RequiredUpdatePage(version).installerUrl().toString(QUrl::FullyEncoded), url);
  }

  // Each asterisk switches bold on or off and is itself removed, so the pieces alternate,
  // beginning with a plain one. "*Hola* mundo" therefore opens with an empty plain span, and empty
  // pieces are kept. An asterisk without a partner leaves the rest bold: "a*b" gives plain "a" and
  // bold "b".
  void markup_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<TextSpan>>("spans");
    QTest::newRow("plain") << "Hola" << QList<TextSpan>{{"Hola", false}};
    QTest::newRow("starts bold") << "*Hola* mundo" << QList<TextSpan>{{"", false}, {"Hola", true}, {" mundo", false}};
    QTest::newRow("two in a row") << "a**b" << QList<TextSpan>{{"a", false}, {"", true}, {"b", false}};
    QTest::newRow("unmatched") << "a*b" << QList<TextSpan>{{"a", false}, {"b", true}};
  }
  void markup() {
    QFETCH(QString, text);
    QFETCH(QList<TextSpan>, spans);
    QCOMPARE(parse(text), spans);
  }

  void legalTextsKeepTheirStructure() {
    // Reduces a text to one letter per block, b for a bullet and P for anything else, so a lost,
    // added or reordered block shows up as a changed string.
    auto shape = [](const QList<LegalBlock>& blocks) {
      QString s;
      for (const LegalBlock& b : blocks) s += b.kind == LegalBlock::Kind::Bullet ? QLatin1Char('b') : QLatin1Char('P');
      return s;
    };
    QCOMPARE(shape(termsOfUseBlocks()), QStringLiteral("PbbbbbbbPbbbPbbbbPbbbP"));
    QCOMPARE(shape(privacyNoticeBlocks()), QStringLiteral("PbbbbbbbbPbbbbbPbbbPbbbP"));
    QVERIFY(termsOfUseBlocks().first().texts.first().startsWith(QStringLiteral("*Última actualización:*")));
    // Index 8 is the second P of the shape above: one paragraph and seven bullets fill 0 to 7. A
    // block added before it moves this heading and breaks the check.
    QVERIFY(termsOfUseBlocks()[8].texts.first() == QStringLiteral("*2. NATURALEZA DE LA RELACIÓN *\n"));
    // Compares the whole list, so the block must hold this heading and nothing else.
    QCOMPARE(privacyNoticeBlocks()[15].texts, QStringList{"*Finalidades secundarias:*"});
    // The closing declaration is bold from end to end.
    const QString closing = termsOfUseBlocks().last().texts.last();
    // Exactly two asterisks, one at each end, make parse return the full sentence as a single bold
    // span; another one inside would switch bold off midway.
    QVERIFY(closing.startsWith(QLatin1Char('*')) && closing.endsWith(QLatin1Char('*')) && closing.count(QLatin1Char('*')) == 2);
  }
};

QTEST_MAIN(ShellUtilsTest)
#include "shell_utils_test.moc"
