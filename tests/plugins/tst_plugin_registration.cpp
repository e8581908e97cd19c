// Each registration function installs its handler on the channel the logic calls, through
// the registrar the engine hands out; the web view answers "not implemented".
#include "plugin_harness.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

// Runs each registration function first with a null registrar and then through an EngineHarness,
// and asks the shared engine::Messenger whether a handler appeared on the expected channel. The
// messenger is one instance for all rows, so a row has to clear its channel before its checks mean
// anything. Calls sent through plugin_tests::call then show what kind of reply the plugin gives
// and how many times it answers.
class PluginRegistrationTest : public QObject {
  Q_OBJECT

 private slots:
  void registersOnTheLogicsChannels_data() {
    // The function pointer travels as void*, a type QTest's data table can store, and is cast back
    // to its exact type before it is called.
    QTest::addColumn<void*>("function");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("channel");
    auto row = [](const char* tag, EnginePluginRegisterFunction f, const char* name, const char* channel) {
      QTest::newRow(tag) << reinterpret_cast<void*>(f) << QString::fromLatin1(name) << QString::fromLatin1(channel);
    };
    row("audio", &AudioPlaybackPluginRegister, AUDIO_PLAYBACK_PLUGIN_NAME, channels::kAudio);
    row("file selector", &FileSelectorPluginRegister, FILE_SELECTOR_PLUGIN_NAME, channels::kFileSelector);
    row("web view", &WebViewPluginRegister, WEB_VIEW_PLUGIN_NAME, channels::kWebView);
    row("geolocation", &GeolocationPluginRegister, GEOLOCATION_PLUGIN_NAME, channels::kGeolocation);
    row("permissions", &PermissionsPluginRegister, PERMISSIONS_PLUGIN_NAME, channels::kPermissions);
    row("share", &SharePluginRegister, SHARE_PLUGIN_NAME, channels::kShare);
    row("url launcher", &UrlLauncherPluginRegister, URL_LAUNCHER_PLUGIN_NAME, channels::kUrlLauncher);
  }
  void registersOnTheLogicsChannels() {
    QFETCH(void*, function);
    QFETCH(QString, name);
    QFETCH(QString, channel);
    auto& messenger = engine::Messenger::instance();
    // An empty handler clears the channel; one left from earlier would make the null-registrar
    // check below fail for the wrong reason.
    messenger.setHandler(channel, {});
    // No registrar: nothing is installed, nothing crashes.
    reinterpret_cast<EnginePluginRegisterFunction>(function)(nullptr);
    QVERIFY(!messenger.hasHandler(channel));

    // Created only after the null-registrar check, and kept in scope until the call below has been
    // answered.
    plugin_tests::EngineHarness engine;
    engine.registerPlugin(reinterpret_cast<EnginePluginRegisterFunction>(function), name.toUtf8().constData());
    QVERIFY(messenger.hasHandler(channel));
    // A method no plugin knows is "not implemented", answered once.
    const auto r = plugin_tests::call(channel, QStringLiteral("noSuchMethod"));
    // Counting answers catches both a reply that never comes and one sent twice.
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.kind, engine::MethodReply::Kind::NotImplemented);
  }

  void webViewAnswersNotImplemented() {
    plugin_tests::EngineHarness engine;
    engine.registerPlugin(&WebViewPluginRegister, WEB_VIEW_PLUGIN_NAME);
    // The arguments are well formed, so the reply cannot be put down to a missing url.
    const auto r = plugin_tests::call(channels::kWebView, QStringLiteral("loadUrl"),
                                      QVariantMap{{QStringLiteral("url"), QStringLiteral("https://example.com")}});
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.kind, engine::MethodReply::Kind::NotImplemented);
  }
};

QTEST_MAIN(PluginRegistrationTest)
#include "tst_plugin_registration.moc"
