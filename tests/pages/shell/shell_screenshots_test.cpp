// Renders the shell's pages at 1280 x 720 and at a narrow window into SHELL_SCREENSHOT_DIR and
// compares them with their baselines; checks that the font has the Spanish glyphs the pages use.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/shell/blocked_user_page.h"
#include "presentation/pages/shell/legals_page.h"
#include "presentation/pages/shell/loading_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/dialogs.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/logo_zorp_animated_page.h"
#include "presentation/widgets/switch_button_page.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;

// Puts pages into a PageHost window, brings them to a known state with fake services and platform
// answers, and passes the result to shoot or shootPage, which check it against the stored image. A
// capture is named by its scene plus the data row's tag, so one scene gives one image per window
// size. Preferences and platform fakes are rebuilt around every test row, while a single
// Screenshots object serves the whole run. The blocks of pages() run in order on one FakeServices
// and one preferences store, so what a block changes reaches the next unless it is put back.
class ShellScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    theme::applyApplicationStyle();  // as the logic's entry point does
  }

  // QTest calls this before each data row, not just once per function, so the "narrow" row cannot
  // inherit preferences or channel answers from "wide".
  void init() {
    temp_.emplace();
    platform_.emplace();
  }
  // Tears down in the reverse of init's order, so the platform fake never outlives the preferences
  // made before it.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void glyphs() {
    const QFontMetrics fm(QApplication::font());
    // The characters go in as whole code points. QVERIFY2 leaves the test at the first miss, with
    // the missing character itself as the message.
    for (char32_t c : {U'á', U'é', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'Ó', U'Ú', U'¡', U'¿', U'•'})
      QVERIFY2(fm.inFontUcs4(c), qPrintable(QString::fromUcs4(&c, 1)));
  }

  void pages_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
    QTest::newRow("short") << QSize(420, 420);  // the pages scroll
  }
  void pages() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    FakeServices fake;

    {  // the start-up view: the restaurant's data unreadable keeps it, and it says why
      QCoro::waitFor(prefs().setRestaurantId(57));
      fake.blocked = ApiResult<bool>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
      PageHost host(size);
      auto* page = new LoadingPage(prefs(), fake.services());
      // A very long delay keeps the next retry from firing during the capture, so the image holds
      // the waiting state.
      page->setReadAgainDelay([](int) { return 600000; });
      host.nav->push(page, QStringLiteral("loading"));
      QVERIFY(waitUntil([&] { return page->isReadingAgain(); }));
      shoot(host, QStringLiteral("loading_loader_") + tag);
      // Puts the shared fake and the restaurant id back, because the scenes below use the same
      // ones and must not start from this failure.
      fake.blocked = ApiResult<bool>::success(false);
      QCoro::waitFor(prefs().setRestaurantId(0));
    }
    {
      platform_->geolocation.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
      PageHost host(size);
      auto* page = new LoadingPage(prefs(), fake.services());
      host.nav->push(page, QStringLiteral("loading"));
      // The page picks its tab only after asynchronous answers, so the capture waits for the tab
      // instead of following the push directly.
      QVERIFY(waitUntil([&] { return page->shownTab() == 0; }));
      shoot(host, QStringLiteral("loading_tab_gps_") + tag);
    }
    {
      // Replaces the whole platform fake, which drops the geolocation answer set above. With that
      // "false" still in force the page would stop at tab 0 and this wait for tab 1 would time
      // out.
      platform_.emplace();
      platform_->permissions.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(QStringLiteral("denied")); });
      PageHost host(size);
      auto* page = new LoadingPage(prefs(), fake.services());
      host.nav->push(page, QStringLiteral("loading"));
      QVERIFY(waitUntil([&] { return page->shownTab() == 1; }));
      shoot(host, QStringLiteral("loading_tab_location_") + tag);
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("siguienteLocation")), Qt::LeftButton);
      // Two names on the navigator mean the loading page plus the alert on top of it.
      QVERIFY(waitUntil([&] { return host.names().size() == 2; }));
      shoot(host, QStringLiteral("loading_alert_") + tag);
    }
    {
      PageHost host(size);
      LoginPage* page = shootLogin(host, fake, tag);
      auto* terms = page->findChild<AcceptanceRow*>(QStringLiteral("termsRow"));
      // shootLogin leaves both boxes unticked, so this click ticks the terms box. It aims at the
      // box because mouseClick without a position hits the centre of the whole row.
      QTest::mouseClick(terms, Qt::LeftButton, {}, terms->boxRect().center());
      shoot(host, QStringLiteral("login_sheet_") + tag);
    }
    shootPage(new RequiredUpdatePage(QStringLiteral("2.1.0")), size, QStringLiteral("required_update_") + tag);
    shootPage(new BlockedUserPage, size, QStringLiteral("blocked_user_") + tag);
    shootPage(new LegalsPage, size, QStringLiteral("legals_") + tag);
    {  // scrolled to the end: the last block, then no blank space
      PageHost host(size);
      auto* page = new LegalsPage;
      host.nav->push(page, QStringLiteral("legals"));
      // Lets the layout settle first: the scroll bar's maximum is only right once the text has its
      // final height, and an earlier reading would stop short of the end.
      QTest::qWait(120);
      QScrollBar* bar = page->findChild<QScrollArea*>(QStringLiteral("legalScroll"))->verticalScrollBar();
      bar->setValue(bar->maximum());
      shoot(host, QStringLiteral("legals_end_") + tag);
    }
    shootPage(new PrivacyPolicyPage, size, QStringLiteral("privacy_") + tag);
    {
      PageHost host(size);
      auto* page = new QWidget;
      auto* col = new QVBoxLayout(page);
      col->setContentsMargins(40, 40, 40, 40);
      col->setSpacing(18);
      // The status is written before each switch is built: the first is made with true stored, the
      // second with false. The third also finds false, but with services that report no
      // connection.
      QCoro::waitFor(prefs().setEstatusRestaurante(true));
      col->addWidget(new SwitchButtonPage(prefs(), [](bool) {}, fake.services()));
      QCoro::waitFor(prefs().setEstatusRestaurante(false));
      col->addWidget(new SwitchButtonPage(prefs(), [](bool) {}, fake.services()));
      FakeServices offline;
      offline.connected = false;
      col->addWidget(new SwitchButtonPage(prefs(), [](bool) {}, offline.services()));
      auto* rows = new QHBoxLayout;
      auto* label = new QLabel(QStringLiteral("¿Está activo?: "));
      rows->addWidget(label);
      rows->addWidget(new BottomSheetSwitch(true, [](bool) {}));
      rows->addSpacing(24);
      rows->addWidget(new QLabel(QStringLiteral("Requerido:")));
      rows->addWidget(new BottomSheetCheck(true, [](bool) {}));
      rows->addWidget(new BottomSheetCheck(false, [](bool) {}));
      rows->addStretch();
      col->addLayout(rows);
      col->addWidget(new LogoZorpAnimatedPage);
      col->addStretch();
      host.nav->push(page, QStringLiteral("home"));
      QTest::qWait(100);
      shoot(host, QStringLiteral("switch_") + tag);
      // The first match is the first switch added, the one built with the status on.
      auto* first = page->findChildren<SwitchButtonPage*>().first();
      QTest::mouseClick(first->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton);
      shoot(host, QStringLiteral("switch_dialog_") + tag);
      // Removes the dialog the click opened, so that the wait dialog is captured over the bare
      // page.
      host.nav->pop();
      mostrarLoading(page, QStringLiteral("Procesando..."));
      shoot(host, QStringLiteral("wait_dialog_") + tag);
    }
  }

  // The login page at the widths of a laptop split screen, a small monitor and a full HD one,
  // before and after an attempt: the card holds its fields whole, underlines and all, under
  // the logo.
  void loginAtCommonWidths_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("683") << QSize(683, 768);
    QTest::newRow("800") << QSize(800, 600);
    QTest::newRow("1920") << QSize(1920, 1080);  // the band reaches below the card's usual gap
  }
  void loginAtCommonWidths() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    FakeServices fake;
    PageHost host(size);
    // The tags here are widths, giving names such as login_683, so these images do not collide
    // with login_wide, login_narrow and login_short from pages().
    shootLogin(host, fake, tag);
  }

 private:
  // The login page as it opens, then after an attempt with both boxes unticked.
  LoginPage* shootLogin(PageHost& host, FakeServices& fake, const QString& tag) {
    auto* page = new LoginPage(prefs(), fake.services());
    host.nav->push(page, QStringLiteral("login"));
    shoot(host, QStringLiteral("login_") + tag);
    // One click on each box turns it off, so the attempt below is made with neither text accepted.
    for (const char* row : {"termsRow", "privacyRow"}) {
      auto* r = page->findChild<AcceptanceRow*>(QString::fromLatin1(row));
      QTest::mouseClick(r, Qt::LeftButton, {}, r->boxRect().center());
    }
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    shoot(host, QStringLiteral("login_message_") + tag);
    return page;
  }
  // Leaves the host open, so a scene can be captured, clicked and captured again under another
  // name.
  void shoot(PageHost& host, const QString& name) { VERIFY_SCREENSHOT(host.save(shots_, name, 120)); }
  // For pages shown in a single state: no host is handed back, so nothing can be clicked before
  // the capture.
  void shootPage(QWidget* page, QSize size, const QString& name) {
    VERIFY_SCREENSHOT(PageHost::savePage(page, size, shots_, name, 120));
  }

  Screenshots shots_{QStringLiteral("shell"), "SHELL_SCREENSHOT_DIR"};
  // Optional so that init can build each fake anew and cleanup can destroy it at a chosen moment,
  // instead of both living as long as the test object.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(ShellScreenshotsTest)
#include "shell_screenshots_test.moc"
