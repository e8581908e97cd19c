// Settings with their defaults, the file and the environment; the constants and lists.
#include "core/config/app_config.h"
#include "core/config/constants.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {

// Checks the settings object and the constants built on it. One process-wide AppConfig serves all
// the cases. The first case lays a file and then an environment variable over the defaults and
// reloads after each step, so each layer is seen to win over the one below. Qt Test runs the slots
// in the order they are declared, so the defaults are read before a later case overrides the
// maker's site; the remaining cases compare fixed lists and colours.
class ConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void settingsComeFromDefaultsThenFileThenEnvironment() {
    // Cleared first, so that variables set in the shell that runs the test can't hide the
    // defaults.
    qunsetenv("RESTAURANT_BACKEND_URL");
    qunsetenv("RESTAURANT_MAPS_KEY");
    qunsetenv("RESTAURANT_CONFIG");
    AppConfig& c = AppConfig::instance();
    c.reload();
    QCOMPARE(c.backendUrl(), QStringLiteral("http://api.zorpraduvere.com:1338"));
    QCOMPARE(c.imageUrl(), QStringLiteral("http://api.zorpraduvere.com"));
    QVERIFY(c.makerUrl().startsWith("https://"));
    QVERIFY(c.downloadLink().startsWith("https://"));
    // No key is compiled in.
    QCOMPARE(c.mapsKey(), QString());
    QCOMPARE(c.cardServiceKey(), QString());
    // Upper-case hex and no braces: the default text of QUuid::toString(), lower case in braces,
    // would not match.
    QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                .match(c.toastActivatorGuid()).hasMatch());

    QTemporaryDir dir;
    QFile f(dir.filePath("restaurant.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[settings]\nbackend_url=https://api.example.test:8443/\nmaps_key=from-file\n");
    // Closing writes out the buffered text, so the file is complete when reload() reads it.
    f.close();
    qputenv("RESTAURANT_CONFIG", f.fileName().toUtf8());
    c.reload();
    QCOMPARE(c.backendUrl(), QStringLiteral("https://api.example.test:8443"));  // no trailing "/"
    QCOMPARE(c.mapsKey(), QStringLiteral("from-file"));
    // The file still says "from-file", so getting "from-env" shows that the variable wins.
    qputenv("RESTAURANT_MAPS_KEY", "from-env");
    c.reload();
    QCOMPARE(c.mapsKey(), QStringLiteral("from-env"));
    // The file is deleted with dir when the case ends, so the settings are reloaded without it for
    // the cases that follow.
    qunsetenv("RESTAURANT_MAPS_KEY");
    qunsetenv("RESTAURANT_CONFIG");
    c.reload();
  }

  void theHeadersHoldExactlyOneEntry() {
    QCOMPARE(headerHTTP().size(), 1);
    QCOMPARE(headerHTTP().value("Content-Type"), QStringLiteral("application/json"));
  }

  void theDownloadPrefixFollowsTheMakersSite() {
    AppConfig::instance().setOverride("maker_url", "https://fabricante.example");
    QCOMPARE(urlDownloadWindows(),
             QStringLiteral("https://fabricante.example/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v"));
  }

  void theListsHoldTheirEntriesInOrder() {
    QCOMPARE(dias(), (QStringList{"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"}));
    QCOMPARE(horarios().size(), 24);
    QCOMPARE(horarios().first(), QStringLiteral("00:00:00"));
    QCOMPARE(horarios().last(), QStringLiteral("23:00:00"));
    // From 10 to 100 in steps of 5: (100 - 10) / 5 + 1 = 19.
    QCOMPARE(descuento().size(), 19);
    QCOMPARE(descuento().first(), QStringLiteral("10"));
    QCOMPARE(descuento().at(1), QStringLiteral("15"));
    QCOMPARE(descuento().last(), QStringLiteral("100"));
    QCOMPARE(regimensSAT().size(), 6);
    QCOMPARE(regimensSAT().at(4), QStringLiteral("ACTIVIDADES PROFESIONALESASALARIADOSGENERAL"));
    QCOMPARE(tipoCobro(), (QStringList{"COBRAR AL CLIENTE", "EL COMERCIO PAGA", "CONVENIO ZORP RADUVERE"}));
  }

  void theColoursAreTheBrandOnes() {
    // rgba() gives alpha, red, green, blue, so the leading FF also checks that the colour is
    // opaque.
    QCOMPARE(colorAmarilloZorp.rgba(), 0xFFF9A825u);
    QCOMPARE(colorDeshabilitado.rgba(), 0xFF757575u);
    QCOMPARE(colorDeshabilitadoBajo.rgba(), 0xFFEEEEEEu);
  }
};

}  // namespace

QTEST_GUILESS_MAIN(ConfigTest)
#include "config_test.moc"
