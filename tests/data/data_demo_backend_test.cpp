// End to end against the real stand-in backend (tools/demo-backend): the providers as pages
// make them, the configured backend address, the real connectivity check.
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "core/config/constants.h"
#include "request_table.h"
#include "support/child_process.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class DataDemoBackendTest : public QObject {
  Q_OBJECT

 private slots:
  // A missing script, node or node_modules skips the whole class instead of failing it, since
  // QSKIP in initTestCase() keeps the other slots from running.
  void initTestCase() {
    useNoProxy();
    const QString server = QStringLiteral(REPO_SOURCE_DIR "/tools/demo-backend/server.js");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (!QFileInfo::exists(server)) QSKIP("tools/demo-backend/server.js is not in this tree");
    if (node.isEmpty()) QSKIP("node is not installed");
    if (!QFileInfo::exists(QStringLiteral(REPO_SOURCE_DIR "/tools/demo-backend/node_modules")))
      QSKIP("run `npm ci` in tools/demo-backend first");
    process_.setProgram(node);
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
    // really taken is known only from the line the child prints.
    process_.setArguments({server, QStringLiteral("--port"), QStringLiteral("0")});
    // The child's error output goes straight to the test's own, while its standard output stays
    // readable here for the address line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    testing_support::endWithThisProcess(process_);
    process_.start();
    QVERIFY(process_.waitForStarted(testing_support::kHelperStartGuardMs));
    const QRegularExpression ready(QStringLiteral("demo-backend listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QString address;
    QVERIFY(testing_support::waitUntil(
        [&] {
          // Only complete lines are read. A line that has arrived in part waits for the next
          // round, so a port number cannot be matched with its last digits missing.
          while (process_.canReadLine()) {
            const auto m = ready.match(QString::fromUtf8(process_.readLine()));
            if (m.hasMatch()) address = m.captured(1);
          }
          // A child that has stopped also ends the wait, so a crash at start is reported at once
          // and not after the full guard time. The address check below then tells success from
          // failure.
          return !address.isEmpty() || process_.state() == QProcess::NotRunning;
        },
        testing_support::kHelperStartGuardMs));
    QVERIFY2(!address.isEmpty(), "the stand-in ended without listening");
    address_ = address;
    AppConfig::instance().setOverride(QStringLiteral("backend_url"), address);
    AppConfig::instance().setOverride(QStringLiteral("maker_url"), address);
  }

  void cleanupTestCase() {
    // When initTestCase() skipped before starting the child, the state is NotRunning and there is
    // nothing to end.
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      // The child gets three seconds to leave by itself before it is killed.
      if (!process_.waitForFinished(3000)) process_.kill();
    }
  }

  void loginAndTheDashboardReads() {
    testing_support::TempPreferences p;
    // Made without a DataEnv, so this test also covers the configured address and the real
    // connectivity check.
    auto user = std::make_shared<RestaurantUserProvider>();
    const auto login = awaitTask(user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("demo1234"),
                                             QString(), QStringLiteral("hotel")));
    QCOMPARE(summary(login), QStringLiteral("ok:true"));
    // The ids stored by the login are the ones the reads below use: restaurant 57, user 301, city
    // 3.
    QCOMPARE(prefs().getRestaurantId(), 57);
    QCOMPARE(prefs().getUserId(), 301);
    QCOMPARE(prefs().getCiudadId(), 3);
    QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Taquería El Fogón"));

    auto orders = std::make_shared<OrderProvider>();
    const auto active = awaitTask(orders->getOrders(prefs().getRestaurantId()));
    QVERIFY2(active.isSuccess() && !active.value().isEmpty(), qPrintable(summary(active)));
    QVERIFY(awaitTask(user->getTodayIndicators(57)).isSuccess());
    QVERIFY(awaitTask(user->isOweningMoney(57)).isSuccess());
    auto notifications = std::make_shared<NotificationsProvider>();
    QVERIFY(awaitTask(notifications->getNotifications(3, 301)).isSuccess());
    auto versions = std::make_shared<VersionsProvider>();
    QVERIFY(awaitTask(versions->getActualVersion(QStringLiteral(APP_PACKAGE_NAME))).isSuccess());
    QCOMPARE(summary(awaitTask(versions->getActualWindowsVersion())), QStringLiteral("ok:2.0.63"));
  }

  // Every operation of the request table, as we send it, is taken by the stand-in: no error of
  // the task and no server error. (The table's ids are not all demo ids, and its pictures are
  // not images, so a refusal with 400 is an answer too.)
  void everyOperationIsAnswered_data() {
    // The column holds only an index. The test looks the entry up in the same table again, so the
    // entry and its callable need not be made known to Qt's meta-type system.
    QTest::addColumn<int>("row");
    const auto& table = requestTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) QTest::newRow(table[i].name) << i;
  }
  void everyOperationIsAnswered() {
    QFETCH(int, row);
    testing_support::TempPreferences p;
    // An earlier row may have deleted or changed records; without the reset the outcome would
    // depend on which rows ran before.
    resetDemo();
    DataEnv env(address_);
    const QString outcome = awaitTask(requestTable()[row].call(env));
    // A server error shows up in two forms: the failure text, or a summary such as "sent:500" from
    // operations that report only a status. "sent:400" passes, and an exception would leave
    // awaitTask and fail the row.
    const bool answered = !outcome.contains(QStringLiteral("Error de servidor")) && !outcome.startsWith(QStringLiteral("sent:5"));
    QVERIFY2(answered, qPrintable(outcome));
    resetDemo();
  }

  // Our multipart form as the stand-in reads it: a real picture becomes the logo.
  void logoUpload() {
    testing_support::TempPreferences p;
    resetDemo();
    DataEnv env(address_);
    // Small, but a real image, unlike the pictures of the request table.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The blank in the name is deliberate: the file name must get through the multipart form with
    // it.
    const QString path = env.dir.filePath(QStringLiteral("logo nuevo.png"));
    QVERIFY(picture.save(path));
    QCOMPARE(awaitTask(env.user->uploadPhoto(path, 57, true)), 1);
    // Only a non-empty name is asked for, because the server chooses the name.
    QVERIFY(!prefs().getRestaurantProfileImg().isEmpty());
    resetDemo();
  }

  // The menu, schedule, hours, rating, address, location, coupon, benefit and payment
  // families against the stand-in's demo data: each read gives records, each change is seen.
  void laterFamiliesRoundTrip() {
    testing_support::TempPreferences p;
    resetDemo();
    DataEnv env(address_);
    const auto categories = awaitTask(env.menus->getRestaurantMenu(57));
    QVERIFY2(categories.isSuccess() && categories.value().size() >= 5, qPrintable(summary(categories)));
    // The steps from here to the schedule build on this new category: its id goes into the item,
    // the photo's re-read and the timing.
    const auto created = awaitTask(env.menus->createMenuHeader(1, QStringLiteral("Chilaquiles y molletes"),
                                                               QStringLiteral("Desayunos"), 57));
    QVERIFY2(created.isSuccess() && created.value().id > 0, qPrintable(summary(created)));
    const qint64 category = created.value().id;
    QCOMPARE(summary(awaitTask(env.menuItems->createMenuItem(1, QStringLiteral("Con pollo"),
                                                              QStringLiteral("Chilaquiles verdes"), category, 85))),
             QStringLiteral("ok:true"));
    const auto items = awaitTask(env.menuItems->getRestaurantMenu(category, 57));
    // The category was created empty, so a size of 1 shows that exactly the item above was stored.
    QVERIFY2(items.isSuccess() && items.value().size() == 1, qPrintable(summary(items)));
    QCOMPARE(items.value()[0].price, 85.0);

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString photo = env.dir.filePath(QStringLiteral("chilaquiles.png"));
    QVERIFY(picture.save(photo));
    QCOMPARE(awaitTask(env.menuItems->uploadPhoto(items.value()[0].itemid, photo)), 1);
    // The list is read again because the upload answers only 1; the new path is seen in the stored
    // item.
    const auto withPhoto = awaitTask(env.menuItems->getRestaurantMenu(category, 57));
    QVERIFY(withPhoto.value()[0].image.startsWith(QStringLiteral("/images/uploads/")));

    const auto extras = awaitTask(env.extras->getRestaurantMenuExtraSection(1001, 57));
    QVERIFY2(extras.isSuccess() && !extras.value().isEmpty() && !extras.value()[0].items.isEmpty(),
             qPrintable(summary(extras)));

    // An optional without a value means no single day, and the record that comes back has an empty
    // day to match.
    const std::optional<QString> wholeWeek;
    const auto schedule = awaitTask(env.menuSchedules->setTimingDay(0, wholeWeek, 57, category,
                                                                    QStringLiteral("08:00:00"),
                                                                    QStringLiteral("12:00:00"), 1));
    QVERIFY2(schedule.isSuccess() && schedule.value().id > 0 && schedule.value().day.isEmpty(),
             qPrintable(summary(schedule)));
    QCOMPARE(summary(awaitTask(env.menuSchedules->setTimingDayOnOff(schedule.value().id, 0))), QStringLiteral("ok:true"));
    // These are the restaurant's own opening hours, apart from the menu schedule set above, with
    // one entry for each day of the week.
    const auto days = awaitTask(env.timing->getTimingByRestaurantId(57));
    QVERIFY2(days.isSuccess() && days.value().size() == 7, qPrintable(summary(days)));
    // The list spells the second day with a leading underscore, while the write below sends and
    // gets back a plain "Lunes".
    QCOMPARE(days.value()[1].day, QStringLiteral("_Martes"));
    QCOMPARE(summary(awaitTask(env.timing->setTimingDay(QStringLiteral("Lunes"), 57, QStringLiteral("10:00:00"),
                                                        QStringLiteral("20:00:00")))),
             QStringLiteral("ok:Lunes 10:00:00-20:00:00"));

    const auto reviews = awaitTask(env.ratings->getRating(57));
    QVERIFY2(reviews.isSuccess() && !reviews.value().isEmpty(), qPrintable(summary(reviews)));
    // Nineteen characters is a date and time cut to the second, such as "2024-03-05 18:22:41".
    QCOMPARE(reviews.value()[0].created.size(), 19);

    const auto book = awaitTask(env.addresses->getAddressbyUserId(301, 0));
    QVERIFY2(book.isSuccess() && book.value().size() == 10, qPrintable(summary(book)));
    const auto removed = awaitTask(env.addresses->deleteAddress(book.value()[1].id));
    // Deleting answers with the removed record, so it is compared with the copy read before.
    QCOMPARE(summary(removed), QStringLiteral("ok:") + describe(book.value()[1]));
    const auto moved = awaitTask(env.location->setRestaurantLocation(QStringLiteral("Puebla"), 57, 19, -98.2));
    QVERIFY2(moved.isSuccess() && moved.value().lat == 19.0, qPrintable(summary(moved)));

    const auto coupons = awaitTask(env.coupons->getCouponsbyRestaurantId(57));
    QVERIFY2(coupons.isSuccess() && !coupons.value().isEmpty(), qPrintable(summary(coupons)));
    // The last coupon is taken because the check needs one with recorded uses in the demo data.
    const auto uses = awaitTask(env.couponUsed->getCouponUsed(coupons.value().last().id));
    QVERIFY2(uses.isSuccess() && !uses.value().isEmpty(), qPrintable(summary(uses)));

    // The name is sent in lower case and must still find "Taquería El Fogón", so the search has to
    // ignore case. The emptiness check matters: over an empty list the loop below would pass
    // without comparing anything.
    const auto own = awaitTask(env.benefits->getBenefits(3, QStringLiteral("user"), QStringLiteral("taquería el fogón")));
    QVERIFY2(own.isSuccess() && !own.value().isEmpty(), qPrintable(summary(own)));
    for (const auto& b : own.value()) QCOMPARE(b.commerce, QStringLiteral("Taquería El Fogón"));
    const auto forBusinesses = awaitTask(env.benefits->getBenefits(3, QStringLiteral("hotel"), QString()));
    QVERIFY2(forBusinesses.isSuccess() && !forBusinesses.value().isEmpty(), qPrintable(summary(forBusinesses)));

    const auto info = awaitTask(env.paymentInfo->getPaymentInfo(3));
    QVERIFY2(info.isSuccess() && !info.value().card1ClabeNumber.isEmpty(), qPrintable(summary(info)));
    const auto paid = awaitTask(env.transactions->createTransaction(57, QStringLiteral("pi_demo"),
                                                                    QStringLiteral("2025-03-31 18:05:09"), 100));
    QVERIFY2(paid.isSuccess() && paid.value() > 0, qPrintable(summary(paid)));
    // A filler for the text fields, since only the status of the billing request is judged.
    const QString x = QStringLiteral("x");
    QCOMPARE(summary(awaitTask(env.transactions->billingRequest(57, x, QStringLiteral("100.0"), x, x, x, x, x, x, x, x))),
             QStringLiteral("sent:200"));
    resetDemo();
  }

  void wrongPasswordIsRefused() {
    testing_support::TempPreferences p;
    auto user = std::make_shared<RestaurantUserProvider>();
    const auto login = awaitTask(user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("otra"),
                                             QString(), QStringLiteral("hotel")));
    QCOMPARE(summary(login), QStringLiteral("fail:Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente."));
    // The preferences start out empty here, so 0 shows that the refused login stored no id.
    // Clearing an older session is covered in data_account_provider_test.cpp.
    QCOMPARE(prefs().getRestaurantId(), 0);
  }

 private:
  void resetDemo() {
    http::HttpClient client;
    const auto reply = awaitTask(client.post(address_ + QStringLiteral("/demo/reset"), headerHTTP(), "{}"));
    QCOMPARE(reply.status, 200);
  }

  QProcess process_;
  // Base address without a trailing slash; it stays empty until the child has announced itself.
  QString address_;
};

QTEST_MAIN(DataDemoBackendTest)
#include "data_demo_backend_test.moc"
