// The profile page: its layouts, what a main account and a sub-account see, the indicators,
// the options' routes, logout, the about box and the deletion of the account.
#include "core/app_info.h"
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/profile/profile_page.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/pages/profile/timing_page.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"
#include "pages/fakes/profile_fakes.h"
#include "fake_http_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace testing_support;
using namespace profile_fakes;

namespace {

// Options of a main account in the order the page lists them; tests compare whole lists, so a
// moved entry fails too. The call centre row carries the stored number in its text. The "main
// without gps" row derives its list from this one by position, so a new entry near the top shifts
// the index used there.
const QStringList kMainOptions = {
    "UBICACIÓN DEL COMERCIO", "UBICACIONES FRECUENTES", "BALANCE", "INFORMACION DE PAGO", "TIENDA", "BENEFICIOS ZORP",
    "CUPONES", "CONFIGURAR MENÚ", "CONFIGURAR HORARIO", "TIPS", "CAMBIAR CONTRASEÑA", "CALL CENTER: 2221234567",
    "TÉRMINOS Y CONDICIONES DE USO", "AVISO DE PRIVACIDAD", "ACERCA DE", "ELIMINAR CUENTA"};

// Puts a real ProfilePage on a real navigation stack, with fake repositories under its providers.
// Tests steer it by changing what the fakes answer, then read the outcome from the stack's route
// names, the fakes' recorded calls and the preferences.
struct ProfileFixture {
  // The page is built from prefs() here, so a test that needs other stored values, such as a
  // subrole or no GPS, has to write them before it creates the fixture. What the fakes answer can
  // still be changed afterwards, followed by refresh().
  explicit ProfileFixture(FakeServices& fake, QSize size = {1280, 720}) : host(size) {
    users = std::make_shared<FakeUserRepository>();
    orders = std::make_shared<FakeOrderRepository>();
    RestaurantIndicatorsModel m;
    m.averagerating = QStringLiteral("4.5");
    m.totaltrips = QStringLiteral("120");
    m.totalincome = QStringLiteral("35250");
    users->indicators = ApiResult<RestaurantIndicatorsModel>::success(m);
    timing = std::make_shared<FakeTimingRepository>();
    ProfilePage::Services s{std::make_shared<RestaurantUserProvider>(users, orders),
                            TimingPage::Services{std::make_shared<RestaurantTimingProvider>(timing), fake.services()}};
    page = new ProfilePage(prefs(), s);
    // A blank page lies below the profile, so the stack reads "home", "profile" at the start and a
    // test can tell a pushed page or a popped dialog from a replaced stack.
    host.nav->push(new QWidget, QStringLiteral("home"));
    host.nav->push(page, QStringLiteral("profile"));
  }
  QString text(const char* name) const {
    auto* l = page->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QString();
  }
  // Text of the alert on show as "title | message", the form the expectations below are written
  // in.
  QString alert() const { return alertOf(host); }

  PageHost host;
  std::shared_ptr<FakeUserRepository> users;
  std::shared_ptr<FakeOrderRepository> orders;
  std::shared_ptr<FakeTimingRepository> timing;
  // Valid for use while the profile is on the stack. Once a logout or deletion has left "login"
  // alone there, the tests look only at the fakes and the preferences, no longer at this pointer.
  ProfilePage* page;
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its _data
// function, so every row starts from the demo restaurant: id 57, account 301, no subrole.
class ProfilePageTest : public QObject {
  Q_OBJECT

 private slots:
  // The temporary preferences have to be in place before the demo restaurant is written to them.
  // Assigning a new FakeServices drops whatever the previous test left in the old one.
  void init() {
    temp_.emplace();
    platform_.emplace();
    fake_ = FakeServices{};
    storeDemoRestaurant();
  }
  // Tears down in the reverse order of init(). Fixtures are locals of the test functions, so their
  // pages are gone before this runs.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // The two rows sit on either side of the limit: a width of 600 still gives the narrow layout,
  // 601 already the landscape one.
  void layoutByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("600") << 600 << false;
    QTest::newRow("601") << 601 << true;
  }
  void layoutByWidth() {
    QFETCH(int, width);
    QFETCH(bool, landscape);
    ProfileFixture f(fake_, QSize(width, 720));
    QVERIFY(waitUntil([&] { return f.page->isLandscape() == landscape; }));
    QVERIFY(f.page->findChild<QWidget*>(landscape ? QStringLiteral("landscapeLayout") : QStringLiteral("narrowLayout")));
    QVERIFY(f.page->findChild<NavigationBarPage*>());
  }

  void mainAccount() {
    ProfileFixture f(fake_);
    // The options are there as soon as the page is built, without waiting; the indicators come
    // from a repository call, hence the wait that follows.
    QCOMPARE(f.page->optionLabels(), kMainOptions);
    QVERIFY(waitUntil([&] { return f.page->indicators()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(f.users->script->calls.first(), QStringLiteral("getProfileIndicators 57"));
    auto* rating = f.page->findChild<QWidget*>(QStringLiteral("ratingIndicator"));
    QCOMPARE(rating->findChild<QLabel*>()->text(), QStringLiteral("4.5"));
    QCOMPARE(rating->property("transitionTag").toString(), QStringLiteral("calif"));
    QVERIFY(f.page->findChild<QWidget*>(QStringLiteral("editBadge"))->isVisible());
    auto* avatar = f.page->findChild<ProfileAvatar*>();
    QCOMPARE(avatar->property("transitionTag").toString(), QStringLiteral("profile_pic"));
    QCOMPARE(avatar->width(), 120);
    QStringList texts;
    for (QLabel* l : f.page->findChild<QWidget*>(QStringLiteral("indicators"))->findChildren<QLabel*>())
      texts << l->text();
    // The income is shown as received, with a dollar sign in front and no thousands separator:
    // "35250" becomes "$35250".
    QVERIFY(texts.contains(QStringLiteral("$35250")));
    QVERIFY(texts.contains(QStringLiteral("120")));
    QStringList data;
    for (QLabel* l : f.page->findChild<QWidget*>(QStringLiteral("datosPerfil"))->findChildren<QLabel*>()) data << l->text();
    // Captions and values are looked up by text, not by position, so the labels can be rearranged
    // without breaking this. The literals hold accents and need fromUtf8; QVERIFY2 names the one
    // that is not found.
    for (const char* s : {"NOMBRE DEL COMERCIO:", "Taquería El Fogón", "TELEFONO:", "2225550147", "CORREO:",
                          "demo@zorpraduvere.com"})
      QVERIFY2(data.contains(QString::fromUtf8(s)), s);
  }

  // The placeholder picture stands for a logo never stored, on the avatars that have one (the
  // profile's, the dashboard's); a stored logo that cannot be loaded leaves the grey circle,
  // and so does every state of the history's and the coupons' avatars, which have none.
  void avatarPlaceholderOnlyWithoutAStoredLogo_data() {
    // "avatar" picks the widget under test: "profile" takes the one inside a real page,
    // "placeholder" and "plain" build one alone with Placeholder::WhenNoneStored or
    // Placeholder::Never.
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("profile, none stored") << "profile" << "" << true;
    QTest::newRow("profile, logo fails") << "profile" << "/images/logo.png" << false;
    QTest::newRow("dashboard, none stored") << "placeholder" << "" << true;
    QTest::newRow("dashboard, logo fails") << "placeholder" << "/images/logo.png" << false;
    QTest::newRow("history, none stored") << "plain" << "" << false;
    QTest::newRow("history, logo fails") << "plain" << "/images/logo.png" << false;
  }
  void avatarPlaceholderOnlyWithoutAStoredLogo() {
    QFETCH(QString, avatar);
    QFETCH(QString, stored);
    QFETCH(bool, placeholder);
    AppConfig::instance().setOverride(QStringLiteral("image_url"), QStringLiteral("http://127.0.0.1:1"));  // refused
    // Stored before either kind of avatar is created, so its first load already works from this
    // value.
    QCoro::waitFor(prefs().setRestaurantProfileImg(stored));
    // Only one of these two is filled, depending on the row. They are declared out here because
    // "shown" points into whichever it is and is used after the branches end.
    std::optional<ProfileFixture> f;
    std::unique_ptr<ProfileAvatar> own;
    ProfileAvatar* shown = nullptr;
    if (avatar == QLatin1String("profile")) {
      f.emplace(fake_);
      shown = f->page->findChild<ProfileAvatar*>();
    } else {
      own = std::make_unique<ProfileAvatar>(prefs(), 20,
                                            avatar == QLatin1String("placeholder") ? ProfileAvatar::Placeholder::WhenNoneStored
                                                                                   : ProfileAvatar::Placeholder::Never);
      own->show();
      shown = own.get();
    }
    QSignalSpy failed(shown, &NetworkImage::failed);
    // wait() only notices signals emitted after it starts, so a failure already counted has to be
    // accepted first. With nothing stored there is no load to fail, and waiting would just time
    // out.
    if (!stored.isEmpty()) QVERIFY(failed.count() == 1 || failed.wait(5000));
    const QImage picture = shown->grab().toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The middle pixel lies inside the circle, so plain grey 9E9E9E there means no picture was
    // drawn, and any other colour counts as the placeholder. For "profile, logo fails" the centre
    // is grey, the comparison gives false, and false is expected.
    QCOMPARE(centre != QColor(0x9E, 0x9E, 0x9E), placeholder);
  }

  // A logo that failed to load (its server not answering yet, as at a start during an outage)
  // is asked for again by itself while the avatar shows, and shows once the server answers.
  void aFailedLogoIsAskedForAgainByItself() {
    FakeHttpServer images;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The json() helper only serves to build a reply with a status and a body; the content type is
    // then replaced so that the body is served as a PNG.
    ScriptedReply png = ScriptedReply::json(200, pngOf(red));
    png.contentType = "image/png";
    // The queued reply answers the first request and the default one those after it: a 500 first,
    // then the picture.
    images.enqueue(ScriptedReply::json(500, "{}"));
    images.setDefaultReply(png);
    AppConfig::instance().setOverride(QStringLiteral("image_url"), images.baseUrl());
    // A path of this run's own: the disk cache of an earlier run holds nothing of it.
    QCoro::waitFor(prefs().setRestaurantProfileImg(QStringLiteral("/images/logo-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128))));
    ProfileAvatar avatar(prefs(), 20);
    // Connected before show(), so that the failure of the first load cannot slip by uncounted.
    QSignalSpy failed(&avatar, &NetworkImage::failed);
    avatar.show();
    QVERIFY(failed.wait(5000));
    QVERIFY(!avatar.hasImage());
    // The longer limit leaves room for the pause before the avatar tries again. Nothing here
    // prompts it; the test only keeps the event loop running.
    QVERIFY(waitUntil([&] { return avatar.hasImage(); }, 10000));
    // One failed request and one that succeeded. A third would mean that the avatar asks more
    // often than it needs to.
    QCOMPARE(images.requests().size(), 2);
    const QImage picture = avatar.grab().toImage();
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));
  }

  // A shown avatar follows the stored logo: a new upload, and the session's end.
  void avatarFollowsTheStoredLogo() {
    AppConfig::instance().setOverride(QStringLiteral("image_url"), QStringLiteral("http://127.0.0.1:1"));  // refused
    QCoro::waitFor(prefs().setRestaurantProfileImg(QString()));
    ProfileAvatar avatar(prefs(), 20);
    avatar.show();
    QCOMPARE(avatar.url(), QString());
    QCoro::waitFor(prefs().setRestaurantProfileImg(QStringLiteral("/images/nuevo.png")));
    // Read straight after the write, with no wait between: the avatar has to take over the new
    // path by the time the setter has finished. The same holds for clearPreferences() below.
    QCOMPARE(avatar.url(), NetworkImage::backendImageUrl(QStringLiteral("/images/nuevo.png")));
    prefs().clearPreferences();
    QCOMPARE(avatar.url(), QString());
  }

  void subAccountAndGps_data() {
    QTest::addColumn<QString>("subrole");
    QTest::addColumn<bool>("gps");
    QTest::addColumn<QStringList>("options");
    // Any text in the subrole makes a sub-account; an empty one, as in the last row, is the main
    // account.
    QTest::newRow("sub-account") << "cajero" << true
                                 << QStringList{"UBICACIONES FRECUENTES", "CONFIGURAR HORARIO", "CALL CENTER: ",
                                                "TÉRMINOS Y CONDICIONES DE USO", "AVISO DE PRIVACIDAD", "ACERCA DE"};
    QTest::newRow("sub-account without gps") << "cajero" << false
                                             << QStringList{"CONFIGURAR HORARIO", "CALL CENTER: ",
                                                            "TÉRMINOS Y CONDICIONES DE USO", "AVISO DE PRIVACIDAD",
                                                            "ACERCA DE"};
    // Without GPS the first two entries, both about locations, disappear. That moves the call
    // centre from index 11 to 9, where its text is replaced because this test stores no number.
    QStringList noGps = kMainOptions.mid(2);
    noGps[9] = QStringLiteral("CALL CENTER: ");
    QTest::newRow("main without gps") << "" << false << noGps;
  }
  void subAccountAndGps() {
    QFETCH(QString, subrole);
    QFETCH(bool, gps);
    QFETCH(QStringList, options);
    // All three values are written before the fixture exists, since the options are compared right
    // after the page is built.
    QCoro::waitFor(prefs().setSubrole(subrole));
    QCoro::waitFor(prefs().setGPSAllowed(gps));
    QCoro::waitFor(prefs().setCallCenter(QString()));  // shows "CALL CENTER: " alone
    ProfileFixture f(fake_);
    QCOMPARE(f.page->optionLabels(), options);
    const bool main = subrole.isEmpty();
    QCOMPARE(f.page->findChild<QWidget*>(QStringLiteral("editBadge"))->isVisible(), main);
    QCOMPARE(f.page->indicators()->isVisible(), main);
    // Gives a request time to start; without the pause an empty call list would prove nothing for
    // a sub-account. The main account must have made a call by then.
    QTest::qWait(30);
    QCOMPARE(f.users->script->calls.isEmpty(), !main);  // a sub-account asks for no indicators
  }

  // A failure returned by the repository is shown in its own words, while an exception gives the
  // page's fixed text.
  void indicatorFailures_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("shown");
    QTest::newRow("failure") << false << "Error de servidor";
    QTest::newRow("error") << true << "Error al consultar los indicadores";
  }
  void indicatorFailures() {
    QFETCH(bool, throws);
    QFETCH(QString, shown);
    ProfileFixture f(fake_);
    f.users->indicators = ApiResult<RestaurantIndicatorsModel>::failure(QStringLiteral("Error de servidor"));
    // The failure set above stays in place in the "error" row, so the fixed text expected there
    // also shows that the exception wins over it.
    if (throws) f.users->script->throws << QStringLiteral("getProfileIndicators") << QStringLiteral("getTodayIndicators");
    f.page->refresh();
    // Both conditions are needed: a page that is not reading may simply have no message yet, and
    // the message is what gets compared next.
    QVERIFY(waitUntil([&] { return !f.page->indicators()->isReading() && !f.page->indicators()->message().isEmpty(); }));
    QCOMPARE(f.page->indicators()->message(), shown);
    QCOMPARE(f.page->optionLabels(), kMainOptions);  // the rest of the page is unaffected
  }

  void ratingWithoutAverageOpensRatingWithZero() {
    ProfileFixture f(fake_);
    f.users->indicators = ApiResult<RestaurantIndicatorsModel>::success(RestaurantIndicatorsModel{});
    f.page->refresh();
    QVERIFY(waitUntil([&] {
      // The label is looked up anew at each poll, so the test does not hold a pointer to one that
      // the refresh might replace.
      return f.page->findChild<QWidget*>(QStringLiteral("ratingIndicator"))->findChild<QLabel*>()->text() == "0";
    }));
    QTest::mouseClick(f.page->findChild<QWidget*>(QStringLiteral("ratingIndicator")), Qt::LeftButton);
    QCOMPARE(f.host.names().last(), QStringLiteral("rating"));
    // The zero shown for a missing average is also what the rating page receives, as text, rather
    // than an empty value.
    QCOMPARE(f.host.nav->top()->argument().toString(), QStringLiteral("0"));
  }

  // Covers 12 of the 16 options. The hours, the call centre, the about box and the account's
  // deletion do not simply open a named route and have tests of their own.
  void optionsOpenTheirRoutes_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("route");
    const char* table[][2] = {{"UBICACIÓN DEL COMERCIO", "restaurantpicklocationwindows"},
                              {"UBICACIONES FRECUENTES", "address"},
                              {"BALANCE", "balancePayment"},
                              {"INFORMACION DE PAGO", "PaymentInfoPage"},
                              {"TIENDA", "StorePage"},
                              {"BENEFICIOS ZORP", "benefits"},
                              {"CUPONES", "coupons"},
                              {"CONFIGURAR MENÚ", "menus"},
                              {"TIPS", "TipsPage"},
                              {"CAMBIAR CONTRASEÑA", "changepass"},
                              {"TÉRMINOS Y CONDICIONES DE USO", "legals"},
                              {"AVISO DE PRIVACIDAD", "privacy"}};
    for (const auto& row : table) QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
  }
  void optionsOpenTheirRoutes() {
    QFETCH(QString, option);
    QFETCH(QString, route);
    ProfileFixture f(fake_);
    f.page->tapOption(option);
    // Comparing the whole stack shows that exactly one page was added above the profile. The extra
    // parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(f.host.names(), (QStringList{"home", "profile", route}));
  }

  void optionRowsReactToClicks() {
    ProfileFixture f(fake_);
    QWidget* row = nullptr;
    // The rows share one object name, so the wanted one is told apart by its accessible name. This
    // test sends real mouse clicks, where the others call tapOption() directly.
    for (QWidget* w : f.page->findChildren<QWidget*>(QStringLiteral("option")))
      if (w->accessibleName() == QStringLiteral("TIENDA")) row = w;
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(f.host.names().last(), QStringLiteral("StorePage"));
    f.host.nav->pop();
    QTest::mouseClick(f.page->findChild<QWidget*>(QStringLiteral("editBadge")), Qt::LeftButton);
    QCOMPARE(f.host.names().last(), QStringLiteral("restaurantpickimage"));
  }

  void hoursArePushedAsAPage() {
    ProfileFixture f(fake_);
    f.page->tapOption(QStringLiteral("CONFIGURAR HORARIO"));
    // The hours page is recognised by its class and by the stack's depth, not by a route name.
    QCOMPARE(f.host.names().size(), 3);
    QVERIFY(qobject_cast<TimingPage*>(f.host.top()));
    QVERIFY(waitUntil([&] { return f.timing->script->calls.contains(QStringLiteral("getTimingByRestaurantId 57")); }));
  }

  void callCentre() {
    ProfileFixture f(fake_);
    // The option is addressed by its full text, number included. The number goes to the platform's
    // URL launcher as a tel: address, and the stack keeps its two pages.
    f.page->tapOption(QStringLiteral("CALL CENTER: 2221234567"));
    QVERIFY(waitUntil([&] { return !platform_->urlLauncher.calls().empty(); }));
    QVERIFY(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString().startsWith(
        QStringLiteral("tel:2221234567")));
    QCOMPARE(f.host.names().size(), 2);
  }

  // Returning from a page above reads the stored values and the indicators again.
  void returningReadsAgain() {
    ProfileFixture f(fake_);
    QVERIFY(waitUntil([&] { return f.page->indicators()->hasAnswered(); }));
    // Counted only after the first answer has arrived, so that the page's initial request cannot
    // pass for the one made on return.
    const int before = int(f.users->script->calls.size());
    f.page->tapOption(QStringLiteral("TIENDA"));
    QCoro::waitFor(prefs().setRestaurantName(QStringLiteral("El Fogón de Puebla")));
    f.host.nav->pop();
    QVERIFY(waitUntil([&] { return f.users->script->calls.size() > before; }));
    QStringList data;
    for (QLabel* l : f.page->findChild<QWidget*>(QStringLiteral("datosPerfil"))->findChildren<QLabel*>()) data << l->text();
    QVERIFY(data.contains(QStringLiteral("El Fogón de Puebla")));
  }

  // A logout that does not close the restaurant says why and keeps the session: active
  // orders, a server error and no answer alike.
  void logoutRefused_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::newRow("orders wait") << "orders" << "No puedes cerrar sesión hasta finalizar los servicios que tienes en bandeja.";
    QTest::newRow("server error") << "500" << "Error de servidor";
    QTest::newRow("no answer") << "unanswered" << "El servidor no respondió.";
  }
  void logoutRefused() {
    QFETCH(QString, how);
    QFETCH(QString, told);
    ProfileFixture f(fake_);
    // Each branch stops the logout differently: two orders still open, a switchMode call answered
    // with an error, and one that gets no answer.
    if (how == QLatin1String("orders"))
      f.orders->orders = ApiResult<QList<OrderModel>>::success(QList<OrderModel>(2));
    else if (how == QLatin1String("500"))
      f.users->script->failures.insert(QStringLiteral("switchMode"), QStringLiteral("Error de servidor"));
    else
      f.users->script->unanswered << QStringLiteral("switchMode");
    QTest::mouseClick(f.page->findChild<QPushButton*>(QStringLiteral("cerrarSesion")), Qt::LeftButton);
    QCOMPARE(f.alert(), QStringLiteral("Cerrar sesión | Se cerrará tu sesión actual. Podrás iniciar sesión nuevamente "
                                       "cuando lo necesites.\n\n¿Estás seguro de que deseas continuar?"));
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("confirmarCerrarSesion")), Qt::LeftButton);
    // The dialog closes before the refusal is told.
    QVERIFY(waitUntil([&] { return f.host.names().last() == QLatin1String("alert"); }));
    QCOMPARE(f.host.names(), (QStringList{"home", "profile", "alert"}));
    QCOMPARE(f.alert(), QStringLiteral("Importante | ") + told);
    QCOMPARE(prefs().getRestaurantId(), 57);
  }

  void logoutCancelledAndDone() {
    ProfileFixture f(fake_);
    QTest::mouseClick(f.page->findChild<QPushButton*>(QStringLiteral("cerrarSesion")), Qt::LeftButton);
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
    // Cancelling only removes the dialog. The same page is then used for the real logout, which
    // shows that the button still works after a cancel.
    QCOMPARE(f.host.names(), (QStringList{"home", "profile"}));
    QTest::mouseClick(f.page->findChild<QPushButton*>(QStringLiteral("cerrarSesion")), Qt::LeftButton);
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("confirmarCerrarSesion")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"login"}; }));
    QVERIFY(f.users->script->calls.contains(QStringLiteral("switchMode 57 0")));
    QCOMPARE(prefs().getRestaurantId(), 0);
    QCOMPARE(prefs().getRestaurantName(), QString());
  }

  void deletionWaitsForTheBackend() {
    ProfileFixture f(fake_);
    // Keeps the closing call open for a while, so the loading dialog and the untouched session can
    // be seen before the answer comes.
    f.users->script->delayMs = 60;
    f.page->tapOption(QStringLiteral("ELIMINAR CUENTA"));
    // Takes the part before the first " | ", which is the title, and leaves the message out of the
    // check.
    QCOMPARE(f.alert().section(QStringLiteral(" | "), 0, 0), QStringLiteral("Eliminar cuenta"));
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("confirmarEliminar")), Qt::LeftButton);
    QCOMPARE(f.host.names().last(), QStringLiteral("loading_dialog"));  // the session stays while it runs
    QCOMPARE(prefs().getRestaurantId(), 57);
    QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"login"}; }));
    // The deletion is sent with the account's id, 301, while the logout and the indicators use the
    // restaurant's, 57.
    QVERIFY(f.users->script->calls.contains(QStringLiteral("closeAccount 301")));
    QCOMPARE(prefs().getRestaurantId(), 0);
  }

  void deletionFailureKeepsTheSession_data() {
    QTest::addColumn<bool>("throws");
    QTest::newRow("refused") << false;
    QTest::newRow("no answer") << true;
  }
  // A refusal and an exception end the same way: the loading dialog is gone, one fixed message is
  // shown in place of the repository's text, and the session stays.
  void deletionFailureKeepsTheSession() {
    QFETCH(bool, throws);
    ProfileFixture f(fake_);
    f.users->closeAnswer = ApiResult<bool>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
    if (throws) f.users->script->throws << QStringLiteral("closeAccount");
    f.page->tapOption(QStringLiteral("ELIMINAR CUENTA"));
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("confirmarEliminar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return f.host.names().last() == QStringLiteral("alert"); }));
    QCOMPARE(f.host.names(), (QStringList{"home", "profile", "alert"}));
    QCOMPARE(f.alert(), QStringLiteral("Importante | No se pudo eliminar tu cuenta. Revisa tu conexión a internet e "
                                       "inténtalo nuevamente."));
    QCOMPARE(prefs().getRestaurantId(), 57);
    QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Taquería El Fogón"));
  }

  void deletionCancelled() {
    ProfileFixture f(fake_);
    f.page->tapOption(QStringLiteral("ELIMINAR CUENTA"));
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
    QCOMPARE(f.host.names(), (QStringList{"home", "profile"}));
    // Leaves time for a request to go out by mistake before the list of calls is searched.
    QTest::qWait(20);
    // Recorded calls include their arguments, as in "closeAccount 301", so the name is searched
    // for inside the joined text instead of as a whole entry.
    QVERIFY(!f.users->script->calls.join(' ').contains(QStringLiteral("closeAccount")));
  }

  void aboutBox() {
    ProfileFixture f(fake_);
    f.page->tapOption(QStringLiteral("ACERCA DE"));
    QWidget* about = f.host.top();
    QCOMPARE(about->objectName(), QStringLiteral("aboutDialog"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(),
             QStringLiteral("Versión ") + AppInfo::version());
    QVERIFY(about->findChild<QWidget*>(QStringLiteral("flag")));
    // A known text goes in first, so that an unchanged clipboard can be told from one that was
    // written to.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    auto* email = about->findChild<QWidget*>(QStringLiteral("aboutEmail"));
    QTest::mouseClick(email, Qt::LeftButton);  // a short tap does nothing
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
    QTest::mousePress(email, Qt::LeftButton);
    // Press and release are sent apart, with 600 ms between them, to count as a long press;
    // mouseClick() above sends both at once.
    QTest::qWait(600);
    QTest::mouseRelease(email, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), AppConfig::instance().contactEmail());
    QCOMPARE(f.host.names().last(), QStringLiteral("aboutDialog"));  // no confirmation shown
    // The click lands 3 pixels from the corner of the widget around the dialog, outside the dialog
    // itself, and that closes it.
    QTest::mouseClick(f.host.nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(f.host.names(), (QStringList{"home", "profile"}));
  }

 private:
  // Optional so that each test gets a new one: init() creates them and cleanup() destroys them,
  // while the test object itself lives through the whole run.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  FakeServices fake_;
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ProfilePageTest)
#include "profile_page_test.moc"
