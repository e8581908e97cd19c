// Renders the profile pages at 1280 x 720 and at a narrow window into PROFILE_SCREENSHOT_DIR
// and compares them with their baselines.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/profile/change_pass_page.h"
#include "presentation/pages/profile/profile_page.h"
#include "presentation/pages/profile/rating_page.h"
#include "presentation/pages/profile/restaurant_pick_image_page.h"
#include "presentation/pages/profile/timing_page.h"
#include "presentation/pages/profile/store_page.h"
#include "presentation/pages/profile/tips_page.h"
#include "presentation/widgets/crop_view.h"
#include "presentation/widgets/network_image.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/read_view.h"
#include "pages/fakes/profile_fakes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using namespace profile_fakes;

// Drives the profile pages on fake repositories through their states and hands a picture of each
// state to the screenshot checker. A block sets up its fakes, a PageHost and a page, pushes the
// page, waits where a read has to answer first, and shoots; clicks between the shots open sheets
// and dialogs, and pop() takes them away again. init() and cleanup() run around every data row, so
// a row starts with new preferences and a new fake platform. Within a row the blocks share both,
// so a block that changes a preference has to put it back for the blocks after it.
class ProfileScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every data row. The demo restaurant is stored last, when the temporary preferences
  // and the fake platform are both in place.
  void init() {
    temp_.emplace();
    platform_.emplace();
    storeDemoRestaurant();
  }
  // Takes down in the reverse order of init(), so the platform goes while the preferences still
  // exist.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // Also supplies the rows of themedControls(), so a size added here adds pictures, and needs
  // baselines, in both tests.
  void pages_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  void pages() {
    QFETCH(QSize, size);
    // The row's name ends each picture's name, so the two sizes keep separate baselines: "timing_"
    // gives "timing_wide" and "timing_narrow".
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Declared outside the blocks so that it outlives the hosts and pages that were given its
    // services.
    FakeServices fake;

    {
      auto repo = std::make_shared<FakeTimingRepository>();
      // The leading underscore marks a day as switched off, so this week shows six working days
      // and one that is off.
      repo->days = {day("Domingo", "10:00:00", "18:00:00"), day("Lunes"), day("_Martes"), day("Miercoles"),
                    day("Jueves"), day("Viernes", "09:00:00", "23:00:00"), day("Sabado", "10:00:00", "23:00:00")};
      PageHost host(size);
      auto* page = new TimingPage(prefs(), TimingPage::Services{std::make_shared<RestaurantTimingProvider>(repo), fake.services()});
      host.nav->push(page, QStringLiteral("timing"));
      // Without this wait the picture could catch the page still reading. A QVERIFY that fails
      // returns from the whole test function, so the later blocks of this row are then not shot.
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shoot(host, QStringLiteral("timing_") + tag);
      auto* list = page->findChild<QScrollArea*>(QStringLiteral("dayList"));
      // Scrolls to the end of the list for the closing card's picture; the position goes back to 0
      // afterwards so that the next pictures start from the top.
      list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
      shoot(host, QStringLiteral("timing_closing_card_") + tag);
      list->verticalScrollBar()->setValue(0);
      // The working days' cards use the same button name, and findChild() gives back just one of
      // them, which is enough to open the sheet. The pop() after the picture removes it so that
      // the next click reaches the page.
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("editarHorario")), Qt::LeftButton);
      shoot(host, QStringLiteral("timing_sheet_") + tag);
      host.nav->pop();
      // With the restaurant stored as closed, a tap on a day switch brings up the closed dialog
      // instead of sending the change. waitFor() blocks until the value is stored, so the click
      // below already meets it.
      QCoro::waitFor(prefs().setEstatusRestaurante(false));
      QTest::mouseClick(page->findChildren<QWidget*>(QStringLiteral("dayCard")).first()->findChild<QAbstractButton*>(
                            QStringLiteral("daySwitch")),
                        Qt::LeftButton);
      shoot(host, QStringLiteral("timing_closed_dialog_") + tag);
      // Puts the open flag back, since the blocks below read the same preferences.
      QCoro::waitFor(prefs().setEstatusRestaurante(true));
    }
    {
      auto repo = std::make_shared<FakeTimingRepository>();
      PageHost host(size);
      auto* page = new TimingPage(prefs(), TimingPage::Services{std::make_shared<RestaurantTimingProvider>(repo), fake.services()});
      host.nav->push(page, QStringLiteral("timing"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shoot(host, QStringLiteral("timing_empty_") + tag);
    }
    {
      auto users = std::make_shared<FakeUserRepository>();
      RestaurantIndicatorsModel m;
      m.averagerating = QStringLiteral("4.6");
      m.totaltrips = QStringLiteral("1284");
      m.totalincome = QStringLiteral("186420");
      // The answer is set before the page is pushed, so its first read already brings these
      // figures.
      users->indicators = ApiResult<RestaurantIndicatorsModel>::success(m);
      auto orders = std::make_shared<FakeOrderRepository>();
      ProfilePage::Services s{std::make_shared<RestaurantUserProvider>(users, orders),
                              TimingPage::Services{std::make_shared<RestaurantTimingProvider>(
                                                       std::make_shared<FakeTimingRepository>()),
                                                   fake.services()}};
      PageHost host(size);
      auto* page = new ProfilePage(prefs(), s);
      host.nav->push(page, QStringLiteral("profile"));
      QVERIFY(waitUntil([&] { return page->indicators()->hasAnswered(); }));
      shoot(host, QStringLiteral("profile_") + tag);
      // The about, logout and delete overlays are each popped before the next one opens, so a
      // picture never holds two of them.
      page->tapOption(QStringLiteral("ACERCA DE"));
      shoot(host, QStringLiteral("profile_about_") + tag);
      host.nav->pop();
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cerrarSesion")), Qt::LeftButton);
      shoot(host, QStringLiteral("profile_logout_") + tag);
      host.nav->pop();
      page->tapOption(QStringLiteral("ELIMINAR CUENTA"));
      shoot(host, QStringLiteral("profile_delete_") + tag);
      host.nav->pop();
      QCoro::waitFor(prefs().setSubrole(QStringLiteral("cajero")));
      // The page is already built, so the new subrole shows only after a refresh; the indicators
      // going away is the sign that it has been taken in.
      page->refresh();
      QVERIFY(waitUntil([&] { return !page->indicators()->isVisible(); }));
      shoot(host, QStringLiteral("profile_subaccount_") + tag);
      // Clears the subrole for the blocks below. If a check above fails first, cleanup() still
      // drops the preferences with the row.
      QCoro::waitFor(prefs().setSubrole(QString()));
    }
    {
      // Removes itself and its contents at the end of the block, so the picture has to be used up
      // before then.
      QTemporaryDir files;
      const QString logo = files.filePath(QStringLiteral("logo.png"));
      QImage picture(900, 600, QImage::Format_RGB32);
      {
        // The painter has a scope of its own so that it has finished with the image before save()
        // reads it.
        QPainter p(&picture);
        QLinearGradient g(0, 0, 900, 600);
        g.setColorAt(0, QColor(0xFF, 0xB7, 0x4D));
        g.setColorAt(1, QColor(0xD8, 0x43, 0x15));
        // A new QImage holds uninitialised pixels; filling the whole rectangle leaves none of them
        // in the saved file.
        p.fillRect(picture.rect(), g);
        p.setBrush(Qt::white);
        // With radius 180 the circle covers x 270 to 630 and y 120 to 480, well inside the 900 x
        // 600 picture, so a crop that stretched the image would show as an oval.
        p.drawEllipse(QPoint(450, 300), 180, 180);
      }
      QVERIFY(picture.save(logo));
      // Answers the file selector in place of a real dialog. The path is captured by value, and
      // the same answer serves both the banner and the logo.
      platform_->fileSelector.setAnswer([logo](const engine::MethodCall&, engine::MethodResult& r) { r.success(logo); });
      // TEMP points at this block's directory only until the qunsetenv() at its end, because the
      // directory is deleted with the block.
      qputenv("TEMP", files.path().toUtf8());
      auto users = std::make_shared<FakeUserRepository>();
      PageHost host(size);
      auto* page = new RestaurantPickImagePage(prefs(), 
          std::make_shared<RestaurantUserProvider>(users, std::make_shared<FakeOrderRepository>()));
      host.nav->push(page, QStringLiteral("restaurantpickimage"));
      shoot(host, QStringLiteral("pick_image_") + tag);
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("buscarBanner")), Qt::LeftButton);
      // The crop dialog does not open within the click, so host.top() is the dialog only once its
      // name is last on the stack.
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("cropDialog"); }));
      host.top()->findChild<CropView*>()->setZoom(1.6);
      shoot(host, QStringLiteral("pick_image_crop_banner_") + tag);
      QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
      // The script's list of calls is not cleared between the two pictures, so the counts add up:
      // at least 2 calls after the banner and at least 4 after the logo.
      QVERIFY(waitUntil([&] { return users->script->calls.size() >= 2; }));
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("cropDialog"); }));
      shoot(host, QStringLiteral("pick_image_crop_logo_") + tag);
      QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("recortar")), Qt::LeftButton);
      // The calls alone do not show that the page has its picture, so the preview's image is
      // waited for as well.
      QVERIFY(waitUntil([&] { return users->script->calls.size() >= 4 && !page->logoPreview()->image().isNull(); }));
      shoot(host, QStringLiteral("pick_image_done_") + tag);
      qunsetenv("TEMP");
    }
    {
      PageHost host(size);
      auto* page = new ChangePassPage(prefs(), std::make_shared<RestaurantUserProvider>(std::make_shared<FakeUserRepository>(),
                                                                               std::make_shared<FakeOrderRepository>()));
      host.nav->push(page, QStringLiteral("changepass"));
      shoot(host, QStringLiteral("changepass_") + tag);
      // Only the old password field is typed in before the button is pressed; the picture then
      // shows how the page answers a form filled in that far.
      QTest::keyClicks(page->oldField(), QStringLiteral("abc"));
      QTest::mouseClick(page->button(), Qt::LeftButton);
      shoot(host, QStringLiteral("changepass_errors_") + tag);
    }
    {
      auto repo = std::make_shared<FakeRatingRepository>();
      QList<RatingModel> reviews;
      // One comment is empty, to show a review that has stars only. The texts hold accented
      // letters, hence fromUtf8() below.
      const char* comments[] = {"Los tacos al pastor llegaron calientitos y la salsa verde está buenísima.", "",
                                "Buen sabor, pero tardó un poco la entrega.", "¡Excelente! Pediré de nuevo.",
                                "La orden venía incompleta, faltó el agua de horchata."};
      for (int i = 0; i < 5; ++i) {
        RatingModel r;
        // The five reviews run from 5 stars down to 1, so each rating is drawn once.
        r.star = 5 - i;
        r.comment = QString::fromUtf8(comments[i]);
        // The day runs from 20 down to 16. It always has two digits, so the timestamp needs no
        // padding.
        r.created = QStringLiteral("2025-01-%1T14:05:00").arg(20 - i);
        reviews << r;
      }
      repo->answer = ApiResult<QList<RatingModel>>::success(reviews);
      PageHost host(size);
      auto* page = new RatingPage(prefs(), QStringLiteral("4.6"), std::make_shared<RatingProvider>(repo));
      host.nav->push(page, QStringLiteral("rating"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shoot(host, QStringLiteral("rating_") + tag);
      repo->answer = ApiResult<QList<RatingModel>>::success({});
      page->refresh();
      // hasAnswered() was already true before the refresh, so the end of the second read is seen
      // from isReading() instead.
      QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
      shoot(host, QStringLiteral("rating_empty_") + tag);
    }
    {
      // The ids below are 42, 41 and 40, so two notifications lie above the stored id and the
      // third equals it.
      QCoro::waitFor(prefs().setLastNotificationId(40));
      auto repo = std::make_shared<FakeNotificationsRepository>();
      QList<NotificationsModel> list;
      const char* titles[] = {"Nuevo horario de soporte", "Promoción de fin de semana", "Actualiza tu menú"};
      QString longBody;
      // Thirty copies of one sentence make a body far longer than the other two, to show what the
      // list does with long text.
      for (int i = 0; i < 30; ++i)
        longBody += QStringLiteral("Este fin de semana los cupones PUBLICOS tienen el doble de visibilidad. ");
      // Matched to the titles by index, so both arrays need as many entries as the loop below
      // makes notifications.
      const QString bodies[] = {QStringLiteral("El call center ahora atiende de 8:00 a 23:00 todos los días."), longBody,
                                QStringLiteral("Revisa tus precios y fotos para que tus clientes vean lo mejor de tu "
                                               "cocina.")};
      for (int i = 0; i < 3; ++i) {
        NotificationsModel n;
        n.id = 42 - i;
        n.title = QString::fromUtf8(titles[i]);
        n.body = bodies[i];
        // The index fills the second digit of the minutes, giving 00, 01 and 02; this pattern
        // holds for single digits only.
        n.created = QStringLiteral("2025-01-31T14:0%1:00.000Z").arg(i);
        list << n;
      }
      repo->answer = ApiResult<QList<NotificationsModel>>::success(list);
      PageHost host(size);
      auto* page = new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(repo));
      host.nav->push(page, QStringLiteral("notifications"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shoot(host, QStringLiteral("notifications_") + tag);
    }
    shootPage(new TipsPage, size, QStringLiteral("tips_") + tag);
    shootPage(new StorePage, size, QStringLiteral("store_") + tag);
  }

  // With the application's style, as the program runs: the opening hours' time list open
  // over its sheet, and the crop dialog's zoom slider, both in the theme's yellow and greys.
  void themedControls_data() { pages_data(); }
  void themedControls() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Kept before the style is applied, because the style belongs to the whole application and
    // would otherwise carry over into the other tests.
    const QPalette before = qApp->palette();
    theme::applyApplicationStyle();
    // Restores on every way out, including the early return of a failed check. It is declared
    // before the blocks, so their hosts are gone by the time it runs.
    const auto unstyled = qScopeGuard([before] {
      qApp->setStyleSheet(QString());
      qApp->setPalette(before);
    });
    FakeServices fake;
    {
      auto repo = std::make_shared<FakeTimingRepository>();
      repo->days = {day("Domingo", "10:00:00", "18:00:00"), day("Lunes")};
      PageHost host(size);
      auto* page = new TimingPage(prefs(), TimingPage::Services{std::make_shared<RestaurantTimingProvider>(repo), fake.services()});
      host.nav->push(page, QStringLiteral("timing"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("editarHorario")), Qt::LeftButton);
      auto* opening = host.top()->findChild<QComboBox*>(QStringLiteral("abre"));
      QVERIFY(opening);
      QAbstractItemView* list = openList(opening);
      // Hovers two rows below the chosen one, so the picture shows the selected row and the
      // hovered row apart.
      hoverRow(list, opening->currentIndex() + 2);
      settleScreen();
      // The open list is a window of its own: drawn over the host where it stands.
      QImage shot = host.scope.grab().toImage();
      {
        QPainter p(&shot);
        QWidget* popup = list->window();
        // The popup's corner goes to global coordinates and from there into the host's: a popup at
        // (300, 400) over a host whose corner is at (100, 100) is drawn at (200, 300).
        p.drawImage(host.scope.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
      }
      opening->hidePopup();
      // Goes to the checker directly, since this picture was put together here and a plain grab of
      // the host would lack the list.
      VERIFY_SCREENSHOT(shots_.check(shot, QStringLiteral("themed_time_list_") + tag));
    }
    {
      QTemporaryDir files;
      const QString logo = files.filePath(QStringLiteral("logo.png"));
      QImage picture(900, 600, QImage::Format_RGB32);
      picture.fill(QColor(0xD8, 0x43, 0x15));
      QVERIFY(picture.save(logo));
      platform_->fileSelector.setAnswer([logo](const engine::MethodCall&, engine::MethodResult& r) { r.success(logo); });
      PageHost host(size);
      auto* page = new RestaurantPickImagePage(
          prefs(), std::make_shared<RestaurantUserProvider>(std::make_shared<FakeUserRepository>(),
                                                            std::make_shared<FakeOrderRepository>()));
      host.nav->push(page, QStringLiteral("restaurantpickimage"));
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return host.names().last() == QStringLiteral("cropDialog"); }));
      host.top()->findChild<CropView*>()->setZoom(2.0);
      shoot(host, QStringLiteral("themed_crop_") + tag);
    }
  }

 private:
  // Takes the pictures of pages that stand in a PageHost, apart from the time list, which is
  // composed by hand.
  void shoot(PageHost& host, const QString& name) { VERIFY_SCREENSHOT(host.save(shots_, name, 150)); }
  // For pages that need no clicks or waits: savePage() is given the bare page and its size, with
  // the same 150 as shoot().
  void shootPage(QWidget* page, QSize size, const QString& name) {
    VERIFY_SCREENSHOT(PageHost::savePage(page, size, shots_, name, 150));
  }

  Screenshots shots_{QStringLiteral("profile"), "PROFILE_SCREENSHOT_DIR"};
  // Optional so that init() can build a new one for every row and cleanup() can destroy it at a
  // chosen moment.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(ProfileScreenshotsTest)
#include "profile_screenshots_test.moc"
