// The benefit list with its tickets and the benefit sheet against a fake backend on loopback;
// the ticket's shape.
#include "domain/providers/benefits_provider.h"
#include "pages/page_host.h"
#include "pages/fakes/fake_benefits_repository.h"
#include "pages/fakes/payments_fixture.h"
#include "presentation/pages/payments/benefit_ticket.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/create_benefits_page.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/swipe_row.h"
#include "presentation/widgets/ticket_shape.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace testing_support;

namespace {

// Builds one benefit as the backend would answer it. The contact and coordinates are fixed because
// later checks look for them: the call button must yield "tel:2221234567" and the map address must
// hold 19.04 and -98.19. Both pictures start empty, and the picture test fills them in. QString
// goes through toStdString() because the JSON library has no conversion for it.
nlohmann::json benefit(int id, const QString& commerce, const QString& role, const QString& expiry) {
  return {{"id", id},
          {"tax_id", 3},
          {"commerce", commerce.toStdString()},
          {"benefit", "2x1 en tacos"},
          {"role", role.toStdString()},
          {"other_field", "Puebla"},
          {"contact", "2221234567"},
          {"lat", "19.04"},
          {"long", "-98.19"},
          {"expire_date", expiry.toStdString()},
          {"image", ""},
          {"cover", ""}};
}

// Wraps an array under "data", the envelope for answers with several items. The braced pair
// becomes an object with one key because its first element is a string.
QByteArray list(const nlohmann::json& items) { return QByteArray::fromStdString(nlohmann::json{{"data", items}}.dump()); }
// The same envelope around a single object, as the save request answers.
QByteArray one(const nlohmann::json& item) { return QByteArray::fromStdString(nlohmann::json{{"data", item}}.dump()); }

// An ISO date counted from today, so day(-1) is yesterday and day(5) five days ahead. Expiry is
// judged against the current date, so fixed dates would turn the tickets expired as time passes.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

// findChildren looks through all descendants and also returns hidden ones, so the size of this
// list tells how many tickets have been built, not how many can be seen.
QList<BenefitTicket*> tickets(QWidget* page) { return page->findChildren<BenefitTicket*>(); }

}  // namespace

// Runs the benefits page, its sheet and its tickets as widgets, mostly against HTTP answers
// scripted per test. The preferences and the platform fake belong to the fixture, while each test
// that needs a backend or a host makes its own as locals. The backend is declared before the host,
// so it is destroyed after it and is still there while the pages close.
class BenefitsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row, so no row starts
  // with the fixtures of the one before. The login comes last because it needs the temporary
  // preferences in place.
  void init() {
    temp_.emplace();
    platform_.emplace();
    logInDemoRestaurant();
  }
  // Runs after a failed test too. The fixtures go in the reverse of the order in which init() made
  // them.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void notchCentres() {
    // Four notches on a height of 160 run from 12 to 150 in equal steps: (150 - 12) / 3 = 46,
    // which gives 12, 58, 104 and 150. A single notch has no step to compute and stays at 12.
    QCOMPARE(ticket_shape::notchCentres(160, 4), (QList<qreal>{12, 58, 104, 150}));
    QCOMPARE(ticket_shape::notchCentres(100, 1), (QList<qreal>{12}));
    // The outline loses the notches at both edges and keeps the middle.
    const QPainterPath clip = CouponClipper(11, 4).clip(QSizeF(300, 160));
    // The points are chosen from the centres above. (3, 58) lies at the second notch on the left
    // edge and (297, 104) at the third on the right, 3 from the edge of a width of 300. (3, 80) is
    // 22 below one centre and 24 above the next, so the paper remains there although it is just as
    // near the edge.
    QVERIFY(!clip.contains(QPointF(3, 58)));
    QVERIFY(!clip.contains(QPointF(297, 104)));
    QVERIFY(clip.contains(QPointF(3, 80)));
    QVERIFY(clip.contains(QPointF(150, 58)));
    // A line too short for a segment, or of no length, must give 0 and not a negative count.
    QCOMPARE(CutLine::segmentCount(60), 9);
    QCOMPARE(CutLine::segmentCount(5), 0);
    QCOMPARE(CutLine::segmentCount(0), 0);
  }

  // The rows sit on both sides of each limit: today still counts as near its end and yesterday is
  // the first expired day, while five days ahead is the last near one and six the first current
  // one.
  void ticketStates_data() {
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("state");
    QTest::newRow("today") << day(0) << int(BenefitTicket::State::NearEnd);
    QTest::newRow("in five days") << day(5) << int(BenefitTicket::State::NearEnd);
    QTest::newRow("in six days") << day(6) << int(BenefitTicket::State::Current);
    QTest::newRow("yesterday") << day(-1) << int(BenefitTicket::State::Expired);
    // Text that is not a date must not make a benefit expired: it stays current, with both buttons
    // enabled and an empty date on the ticket.
    QTest::newRow("unreadable") << "pronto" << int(BenefitTicket::State::Current);
  }
  void ticketStates() {
    QFETCH(QString, expiry);
    QFETCH(int, state);
    BenefitsModel b;
    b.commerce = QStringLiteral("pizzería");
    b.expireDate = expiry;
    QCOMPARE(int(BenefitTicket::stateOf(b)), state);
    // The ticket is told its state by the caller instead of working it out, so the test passes on
    // what stateOf() answered, as computed from the expiry.
    BenefitTicket ticket(b, BenefitTicket::stateOf(b));
    ticket.resize(400, 260);
    const bool expired = state == int(BenefitTicket::State::Expired);
    // The badges are looked up as children and not by visibility: a badge exists just in its own
    // state. A current ticket has neither, and an expired one also has its call and map buttons
    // disabled.
    QCOMPARE(ticket.findChild<QWidget*>(QStringLiteral("vencido")) != nullptr, expired);
    QCOMPARE(ticket.findChild<QWidget*>(QStringLiteral("vencePronto")) != nullptr, state == int(BenefitTicket::State::NearEnd));
    QCOMPARE(ticket.callButton()->isEnabled(), !expired);
    QCOMPARE(ticket.mapButton()->isEnabled(), !expired);
    // Without a logo the box shows the business's initial.
    QCOMPARE(ticket.findChild<QLabel*>(QStringLiteral("logoInitial"))->text(), QStringLiteral("P"));
    // The stored year-month-day text is shown as day-month-year. The expected value is parsed from
    // the row's own expiry, apart from the unreadable one, which must leave the label empty.
    QCOMPARE(ticket.findChild<QLabel*>(QStringLiteral("ticketDate"))->text(),
             expiry == QLatin1String("pronto") ? QString() : QDate::fromString(expiry, Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy")));
  }

  // The page opens on "MIS BENEFICIOS" (role hotel): read-only tickets whose calls work.
  void opensOnBusinessOffers() {
    BackendFake backend;
    backend.on("/benefits/getBenefits", 200, list(nlohmann::json::array({benefit(41, "Distribuidora", "hotel", day(20))})));
    PageHost host({1280, 720});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    QVERIFY(waitUntil([&] { return tickets(page).size() == 1; }));
    // The tabs are numbered 0 for "user", 1 for "hotel" and 2 for "rider", and the page starts on
    // the middle one.
    QCOMPARE(page->selectedTab(), 1);
    // The body is compared as bytes, so this also fixes the order of the keys and that tax_id is
    // sent as a number, not as text.
    QCOMPARE(backend.requestsTo("/benefits/getBenefits").first().body, QByteArray("{\"tax_id\":3,\"role\":\"hotel\"}"));
    QVERIFY(page->findChildren<SwipeRow*>().isEmpty());
    BenefitTicket* t = tickets(page).first();
    // On the restaurant's own benefits this same double click opens the edit sheet. Here the top
    // route must stay the list.
    QTest::mouseDClick(t, Qt::LeftButton, {}, QPoint(200, 20));
    QCOMPARE(host.names().last(), QStringLiteral("benefits"));
    QTest::mouseClick(t->callButton(), Qt::LeftButton);
    QTest::mouseClick(t->mapButton(), Qt::LeftButton);
    // Both buttons are clicked before waiting, and the launcher keeps its calls in order, so entry
    // 0 is the phone call and entry 1 the map.
    QVERIFY(waitUntil([&] { return platform_->urlLauncher.calls().size() >= 2; }));
    const QString first = platform_->urlLauncher.calls()[0].arguments.toMap().value(QStringLiteral("url")).toString();
    QCOMPARE(first, QStringLiteral("tel:2221234567"));
    const QString second = platform_->urlLauncher.calls()[1].arguments.toMap().value(QStringLiteral("url")).toString();
    QVERIFY2(second.contains(QStringLiteral("19.04")) && second.contains(QStringLiteral("-98.19")), qPrintable(second));
  }

  // "USUARIOS": only the restaurant's own benefits, editable and deletable.
  void ownBenefitsAreEditable() {
    BackendFake backend;
    // Both benefits carry tax_id 3, so it is the business name that tells them apart. The first is
    // written in capitals while the demo account's name is "Taquería El Fogón", which means the
    // comparison must ignore case, also for the accented letters.
    backend.on("/benefits/getBenefits", 200,
               list(nlohmann::json::array({benefit(41, "TAQUERÍA EL FOGÓN", "user", day(20)),
                                           benefit(42, "Pizzería", "user", day(20))})));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    // The opening read must have answered before the tab is clicked. The count of 2 below then
    // stands for exactly that read and the one the tab starts.
    QVERIFY(waitUntil([&] { return page->benefits().has_value(); }));
    QTest::mouseClick(page->tab(0), Qt::LeftButton);
    QCOMPARE(page->role(), QStringLiteral("user"));
    // The count rises when the request reaches the backend, before the page has its answer, so the
    // wait also asks that the read view has finished.
    QVERIFY(waitUntil([&] { return backend.count("/benefits/getBenefits") == 2 && !page->readView()->isReading(); }));
    QTest::qWait(20);
    QCOMPARE(BackendFake::bodyOf(backend.server.requests().last())["role"].get<std::string>(), std::string("user"));
    QCOMPARE(tickets(page).size(), 1);  // another business's offer is not the restaurant's
    QCOMPARE(page->findChildren<SwipeRow*>().size(), 1);
    BenefitTicket* t = tickets(page).first();
    QTest::mouseDClick(t, Qt::LeftButton, {}, QPoint(100, 20));
    // The sheet is searched from the navigator because it is shown as a route of its own, not
    // inside the page. No wait is needed: it is there once the double click has been handled.
    auto* sheet = host.nav->findChild<CreateBenefitsPage*>();
    QVERIFY(sheet);
    QVERIFY(labels(sheet).contains(QStringLiteral("Editar Beneficio")));
    // role() is optional. With value_or a missing audience fails the comparison with a readable
    // message instead of being read as if it were there.
    QCOMPARE(sheet->role().value_or(QString()), QStringLiteral("user"));
    QCOMPARE(sheet->expiryField()->text(), day(20));
  }

  void deleteAfterConfirmation() {
    BackendFake backend;
    backend.on("/benefits/getBenefits", 200,
               list(nlohmann::json::array({benefit(41, "Taquería El Fogón", "rider", day(20))})));
    backend.on("/benefits/deleteBenefits", 200, list(nlohmann::json::array({benefit(41, "Taquería El Fogón", "rider", "")})));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    page->selectTab(2);
    // The business tab the page opens on has no swipe rows, so one appearing shows that the
    // "rider" list has arrived, even though the tab was changed without waiting for the first
    // read.
    QVERIFY(waitUntil([&] { return page->findChildren<SwipeRow*>().size() == 1 && !page->readView()->isReading(); }));
    // Taken once the page is quiet, so a higher count later can come only from a read started
    // after the deletion.
    const int reads = backend.count("/benefits/getBenefits");
    // The swipe by itself deletes nothing. It brings up the "confirm" route, and the request goes
    // out after that dialog's button is pressed.
    page->findChildren<SwipeRow*>().first()->swipe(SwipeRow::Direction::EndToStart);
    QTRY_COMPARE(host.names().last(), QStringLiteral("confirm"));
    QVERIFY(labels(host.nav->top()->content()).contains(QStringLiteral("Se eliminará este beneficio.\n\n¿Estás seguro de que deseas continuar?")));
    QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("benefits") && backend.count("/benefits/getBenefits") > reads; }));
    QCOMPARE(backend.requestsTo("/benefits/deleteBenefits").first().body, QByteArray("{\"id\":41}"));
  }

  // "Eliminar" sends one request and waits for it; a delete the backend did not make is said
  // with its cause once the dialog has closed, and the list is read again.
  void deleteNotMadeIsSaid_data() {
    // The answer is a key, not always a status: "200" and "offline" are handled specially in the
    // test, and every key is passed to changeReply() to script the backend's reply.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");  // empty: deleted
    QTest::newRow("deleted") << "200" << QString();
    for (const NotMade& row : notMadeAnswers(QStringLiteral("No se pudo eliminar el beneficio.")))
      QTest::newRow(row.name) << row.answer << row.text;
  }
  void deleteNotMadeIsSaid() {
    QFETCH(QString, answer);
    QFETCH(QString, text);
    BackendFake backend;
    backend.on("/benefits/getBenefits", 200,
               list(nlohmann::json::array({benefit(41, "Taquería El Fogón", "rider", day(20))})));
    // The successful answer is held back so the test can look at the dialog while the deletion is
    // under way. The handler runs later, on a request, so it captures the key by value.
    backend.on("/benefits/deleteBenefits", [answer](const RecordedRequest&) {
      ScriptedReply reply = changeReply(answer, list(nlohmann::json::array({benefit(41, "Taquería El Fogón", "rider", "")})));
      if (answer == QLatin1String("200")) reply.mode = ScriptedReply::Mode::hold;
      return reply;
    });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    page->selectTab(2);
    QVERIFY(waitUntil([&] { return page->findChildren<SwipeRow*>().size() == 1 && !page->readView()->isReading(); }));
    // The connection is cut only now because the list must first have loaded for there to be a
    // benefit to delete. The optional lets this one row go offline and come back before the test
    // ends.
    std::optional<Offline> offline;
    if (answer == QLatin1String("offline")) offline.emplace();
    page->askDelete(page->benefits()->first());
    QWidget* dialog = host.nav->top()->content();
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("confirmOk"));
    // The read view's generation grows with each read it starts. Unlike a count of requests at the
    // backend, it does not depend on a request getting through, so it also serves the offline row.
    const int reads = page->readView()->generation();
    QTest::mouseClick(ok, Qt::LeftButton);
    // The button must be disabled as soon as the click returns. The second click and the Return
    // key are attempts to send the deletion twice, and the count of 1 further down shows they did
    // nothing.
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Return);
    if (answer == QLatin1String("200")) {
      // One held reply means the request has arrived and is unanswered. The dialog must still be
      // on top at this point and may close only after releaseHeld().
      QVERIFY(waitUntil([&] { return backend.server.heldCount() == 1; }));
      QCOMPARE(host.names().last(), QStringLiteral("confirm"));
      backend.server.releaseHeld();
      QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("benefits") && page->readView()->generation() > reads; }));
      QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
      QCOMPARE(backend.count("/benefits/deleteBenefits"), 1);
      return;
    }
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 20000));
    // The whole stack is compared, not just its top, to show that the confirmation is gone and the
    // alert lies directly on the list.
    QCOMPARE(host.names(), (QStringList{"benefits", "alert"}));
    QCOMPARE(host.nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), text);
    // Checked without waiting: by the time the alert is up, the new read must already have
    // started.
    QVERIFY(page->readView()->generation() > reads);
    // The connection returns before the last wait, which lets the list's read end before the page
    // and the backend are destroyed.
    offline.reset();
    QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
  }

  // Ten thousand of the restaurant's own benefits: only the tickets on screen are built, and
  // the first and the last ticket can be reached and used (call, map, double tap, swipe) on
  // their own benefit.
  void longListBuildsOnlyTheTicketsOnScreen() {
    const int n = 10000;
    // The repository is replaced in memory, so ten thousand items need no HTTP or JSON. All carry
    // the demo account's business name and therefore pass the "user" tab's filter.
    auto repo = std::make_shared<FakeBenefitsRepository>();
    for (int i = 0; i < n; ++i) {
      BenefitsModel b;
      b.id = 1 + i;
      b.taxId = 3;
      b.commerce = QStringLiteral("Taquería El Fogón");
      b.benefit = QStringLiteral("2x1 en tacos %1").arg(i);
      b.role = QStringLiteral("user");
      b.otherField = QStringLiteral("Puebla");
      // Phone, latitude and offer text each contain the index, so an action can be traced to its
      // row: index 9999 has id 10000, calls 2220009999 and has latitude 19.9999. The sum needs 64
      // bits, as 2220000000 is above the 32-bit limit of 2147483647.
      b.contact = QString::number(2220000000LL + i);
      b.lat = QStringLiteral("19.%1").arg(i);
      b.lng = QStringLiteral("-98.19");
      b.expireDate = day(20);
      repo->list << b;
    }
    PageHost host({1280, 720});
    auto* page = new BenefitsPage(prefs(), std::make_shared<BenefitsProvider>(repo));
    host.nav->push(page, QStringLiteral("benefits"));
    page->selectTab(0);
    // Two reads are expected, the one on opening and the one for tab 0. Waiting for both keeps a
    // late first answer from being taken for the list under test.
    QVERIFY(waitUntil([&] { return repo->reads() == 2 && page->readView()->hasAnswered() && !page->readView()->isReading(); }));
    LazyColumn* column = page->column();
    // The column knows all the rows while fewer than 30 tickets exist as widgets. The same bound
    // is checked at the end, after the jump from the first row to the last.
    QCOMPARE(column->count(), n);
    QVERIFY2(tickets(page).size() < 30, qPrintable(QString::number(tickets(page).size())));
    auto back = [&] { return waitUntil([&] { return host.names() == QStringList{QStringLiteral("benefits")}; }); };
    // Gives an empty string until something has been launched, so the waits below can poll it from
    // the start.
    auto lastUrl = [&] {
      const auto calls = platform_->urlLauncher.calls();
      return calls.empty() ? QString() : calls.back().arguments.toMap().value(QStringLiteral("url")).toString();
    };
    for (int index : {0, n - 1}) {
      // Scrolls to the row and returns its widget. The row must lie wholly inside the viewport,
      // since a click on a part scrolled out of view would prove nothing.
      QWidget* row = column->ensureRowVisible(index);
      QVERIFY(row);
      QVERIFY(column->viewport()->rect().contains(row->geometry()));
      auto* ticket = row->findChild<BenefitTicket*>();
      // The second pass relies on the fake keeping its list whole after the first deletion: row
      // 9999 must still hold id 10000.
      QCOMPARE(ticket->benefit().id, qint64(1 + index));
      QTest::mouseClick(ticket->callButton(), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return lastUrl() == QStringLiteral("tel:%1").arg(2220000000LL + index); }));
      QTest::mouseClick(ticket->mapButton(), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return lastUrl().contains(QStringLiteral("19.%1").arg(index)); }));
      QTest::mouseDClick(ticket, Qt::LeftButton, {}, QPoint(100, 20));
      auto* sheet = host.nav->findChild<CreateBenefitsPage*>();
      QVERIFY(sheet);
      QCOMPARE(sheet->benefitField()->toPlainText(), QStringLiteral("2x1 en tacos %1").arg(index));
      host.nav->pop();
      QVERIFY(back());
      // The row is asked for again instead of reusing the pointer from above, because a column
      // that builds its rows on demand need not have kept the same widget while the sheet was
      // open.
      column->ensureRowVisible(index)->findChild<SwipeRow*>()->swipe(SwipeRow::Direction::EndToStart);
      QTRY_COMPARE(host.names().last(), QStringLiteral("confirm"));
      QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmOk")), Qt::LeftButton);
      QVERIFY(back());
      QCOMPARE(repo->deleted.last(), qint64(1 + index));
    }
    QCOMPARE(repo->deleted.size(), 2);
    QVERIFY(tickets(page).size() < 30);
  }

  // Each ticket holds its logo and cover, in every tab and after switching tabs: every picture
  // shown lies inside its ticket, and a cover spans the ticket as its background.
  void picturesStayInTheirTickets() {
    BackendFake backend;
    // Makes a one-colour picture in memory, so no image files are needed. The reply helper is
    // meant for JSON, hence the content type set afterwards. The cover's blue matters: the check
    // on its width looks for that tint.
    auto png = [](QSize size, QColor colour) {
      QImage image(size, QImage::Format_RGB32);
      image.fill(colour);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      ScriptedReply r = ScriptedReply::json(200, bytes);
      r.contentType = "image/png";
      return r;
    };
    backend.on("/img/logo.png", [png](const RecordedRequest&) { return png({200, 200}, Qt::darkGreen); });
    backend.on("/img/cover.png", [png](const RecordedRequest&) { return png({600, 240}, Qt::darkBlue); });
    // As the stand-in has them: some with a cover, some without, one expired.
    const QMap<std::string, QList<std::pair<int, bool>>> shown = {
        {"user", {{20, true}, {3, false}}}, {"hotel", {{40, true}, {2, false}, {-3, false}}}, {"rider", {{45, false}}}};
    // Answers by the role in the request, so every tab gets its own list. A role that is missing
    // from the map yields an empty list instead of an error.
    backend.on("/benefits/getBenefits", [shown](const RecordedRequest& r) {
      const std::string role = BackendFake::bodyOf(r).value("role", "");
      nlohmann::json items = nlohmann::json::array();
      int id = 41;
      for (const auto& [days, cover] : shown.value(role)) {
        nlohmann::json b = benefit(id++, QStringLiteral("TAQUERÍA EL FOGÓN"), QString::fromStdString(role), day(days));
        b["image"] = "/img/logo.png";
        b["cover"] = cover ? "/img/cover.png" : "";
        items.push_back(b);
      }
      return ScriptedReply::json(200, list(items));
    });
    PageHost host({1280, 720});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    // Waits for the read to end and for at least `count` pictures that are both visible and
    // loaded. Without the second condition the positions could be checked before any picture had
    // been drawn.
    auto settled = [&](int count) {
      return waitUntil([&] {
        if (!page->readView()->hasAnswered() || page->readView()->isReading()) return false;
        int loaded = 0;
        for (NetworkImage* image : page->findChildren<NetworkImage*>())
          if (image->isVisible() && !image->image().isNull()) ++loaded;
        return loaded >= count;
      });
    };
    // Describes every visible picture that is out of place, so an empty text means all are well
    // and a failure says which one lies where.
    auto stray = [&] {
      QStringList out;
      for (NetworkImage* image : page->findChildren<NetworkImage*>()) {
        if (!image->isVisible()) continue;
        BenefitTicket* ticket = nullptr;
        // Climbs the parents to the nearest ticket. The picture and the ticket are then both
        // mapped to the page, because their own positions are relative to different parents and
        // could not be compared.
        for (QWidget* p = image->parentWidget(); p && !ticket; p = p->parentWidget()) ticket = qobject_cast<BenefitTicket*>(p);
        const QRect at(image->mapTo(page, QPoint(0, 0)), image->size());
        if (!ticket || !ticket->isVisible() || !QRect(ticket->mapTo(page, QPoint(0, 0)), ticket->size()).contains(at))
          out << QStringLiteral("%1 at (%2,%3 %4x%5)").arg(image->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        // The cover is the ticket's background, from near one edge to near the other: at
        // both ends of its middle line the picture (blue here, washed out) shows, not the card.
        if (ticket && image->objectName() == QLatin1String("benefitCover")) {
          // The grabbed image is in device pixels while widget positions are logical, so each
          // coordinate is multiplied by the ratio: at a ratio of 2, x = 10 is read at pixel 20.
          const QImage shot = ticket->grab().toImage();
          const qreal dpr = shot.devicePixelRatio();
          const QPoint c = image->mapTo(ticket, QPoint(0, image->height() / 2));
          for (int x : {c.x() + 4, c.x() + image->width() - 4}) {
            const QRgb px = shot.pixel(int(x * dpr), int(c.y() * dpr));
            // A white or grey card has equal red and blue, so a difference of 10 tells the pale
            // blue picture from it. The width may fall short by 12 on each side plus 2 for
            // rounding: a ticket 400 wide needs a cover of at least 374.
            if (qBlue(px) - qRed(px) < 10 || image->width() < ticket->width() - 2 * 12 - 2)
              out << QStringLiteral("cover not across its ticket at x %1 (%2)").arg(x).arg(QColor(px).name());
          }
        }
      }
      return out.join(QStringLiteral(", "));
    };
    // The expected numbers add logos and covers. "hotel" has three benefits and one cover, which
    // makes 4, "user" has two and one cover, which makes 3, and "rider" has a single logo.
    QVERIFY(settled(4));
    QVERIFY2(stray().isEmpty(), qPrintable(stray()));
    // The page starts on tab 1 and no step repeats the tab before it, so every step is a real
    // change. Each tab is also shown again or reached from a different neighbour.
    for (int tab : {0, 2, 1, 0, 1}) {
      const int before = backend.count("/benefits/getBenefits");
      page->selectTab(tab);
      // The new request has to be seen first. Otherwise settled() could be satisfied by the
      // pictures of the tab being left.
      QVERIFY(waitUntil([&] { return backend.count("/benefits/getBenefits") > before; }));
      QVERIFY(settled(tab == 2 ? 1 : (tab == 0 ? 3 : 4)));
      QCoreApplication::processEvents();
      QVERIFY2(stray().isEmpty(), qPrintable(QStringLiteral("tab %1: %2").arg(tab).arg(stray())));
    }
  }

  void readOutcomes_data() {
    readAnswerColumns();
    // Three ways a read can end: a valid list without items, a refused request, and an answer with
    // status 200 whose "data" is a number where a list belongs. Each has its own message.
    QTest::newRow("empty") << 200 << QByteArray("{\"data\":[]}") << "Aún no hay beneficios registrados \n\n para esta sección.";
    QTest::newRow("failure") << 400 << QByteArray("{}") << "No se encontraron datos";
    QTest::newRow("error") << 200 << QByteArray("{\"data\":3}") << "Error al consultar los beneficios";
  }
  void readOutcomes() {
    const ReadAnswer answer = fetchReadAnswer();
    const QString text = answer.text;
    BackendFake backend;
    PageHost host({420, 760});
    auto* page = openAnswered<BenefitsPage>(host, backend, QStringLiteral("benefits"), "/benefits/getBenefits", answer);
    QVERIFY(page);
    // The text may stand in the read view's message or in a label of the page, so either is
    // accepted, and a failure prints the labels found.
    QVERIFY2(page->readView()->message() == text || labels(page).contains(text), qPrintable(labels(page).join('|')));
  }

  // A new benefit from "MIS BENEFICIOS" has no audience: it cannot be saved until one is chosen.
  void newBenefitNeedsAnAudience() {
    // Stored before the page opens because a new benefit takes the restaurant's picture as its
    // own: this path must come back as "image" in the request below.
    QCoro::waitFor(prefs().setRestaurantProfileImg(QStringLiteral("/images/logo57.png")));
    BackendFake backend;
    backend.on("/benefits/getBenefits", 200, list(nlohmann::json::array()));
    backend.on("/benefits/setBenefit", 200, one(benefit(50, "Taquería El Fogón", "rider", day(0))));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->benefits().has_value(); }));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addBenefit")), Qt::LeftButton);
    auto* sheet = host.nav->findChild<CreateBenefitsPage*>();
    QVERIFY(sheet);
    QVERIFY(labels(sheet).contains(QStringLiteral("Crear Beneficio")));
    QVERIFY(!sheet->role());
    // The blanks at both ends are there to be trimmed: the request must carry "Agua gratis"
    // without them.
    sheet->benefitField()->setPlainText(QStringLiteral("  Agua gratis  "));
    sheet->save();
    // The missing audience must be the sole complaint, and it must stop the save before anything
    // is sent.
    QCOMPARE(sheet->errors(), QStringList{QStringLiteral("Por favor selecciona un tipo de usuario")});
    QCOMPARE(backend.count("/benefits/setBenefit"), 0);
    QTest::mouseClick(sheet->roleChip(1), Qt::LeftButton);
    QCOMPARE(sheet->role().value_or(QString()), QStringLiteral("rider"));
    // The spy is set up before save(), so the signal cannot be missed however soon it comes.
    QSignalSpy handled(sheet, &CreateBenefitsPage::saveHandled);
    sheet->save();
    // save() returns while the request is still running, so the busy state can be checked right
    // after the call.
    QVERIFY(sheet->isSaving());
    QVERIFY(!sheet->saveButton()->isEnabled());
    QVERIFY(handled.wait(10000));
    // Compared byte for byte. The id 0 marks a benefit that does not exist yet, a missing cover is
    // sent as "Sin imagen", and the expiry defaults to today. The business, city, phone and
    // coordinates come from the account, as the test typed none of them.
    QCOMPARE(backend.requestsTo("/benefits/setBenefit").first().body,
             QByteArray("{\"id\":0,\"tax_id\":3,\"role\":\"rider\",\"commerce\":\"Taquería El Fogón\",\"benefit\":\"Agua gratis\","
                        "\"image\":\"/images/logo57.png\",\"cover\":\"Sin imagen\",\"other_field\":\"Puebla\",\"contact\":\"2221234567\","
                        "\"lat\":\"19.0433\",\"long\":\"-98.1981\",\"expire_date\":\"") +
                 day(0).toUtf8() + "\"}");
    QVERIFY(!sheet->isSaving());
    // The success alert stays until its own button, which closes it and the sheet.
    QCOMPARE(host.names().last(), QStringLiteral("alert"));
    QVERIFY(labels(host.nav->top()->content()).contains(QStringLiteral("Beneficio guardado")));
    QVERIFY(!host.nav->top()->dismissible());
    QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("benefits"); }));
  }

  void failedSaveKeepsTheSheet() {
    BackendFake backend;
    backend.on("/benefits/setBenefit", 500, "{}");
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("benefits"));
    // After the preferences come the tax id 3 and the benefit id 41. The nonzero id makes this an
    // update, which is why the alert speaks of "actualizar".
    auto* sheet = new CreateBenefitsPage(prefs(), 3, 41, QStringLiteral("2x1"), QStringLiteral("Fogón"), QStringLiteral("user"),
                                         QStringLiteral("Puebla"), QStringLiteral("222"), QStringLiteral("1"), QStringLiteral("2"),
                                         QDateTime::currentDateTime().addDays(3), QString(), QString());
    CreateBenefitsPage::show(host.nav, sheet);
    QSignalSpy handled(sheet, &CreateBenefitsPage::saveHandled);
    sheet->save();
    QVERIFY(handled.wait(10000));
    // The signal's argument says whether the benefit was saved.
    QCOMPARE(handled.first().first().toBool(), false);
    QVERIFY(labels(host.nav->top()->content()).contains(QStringLiteral("No se pudo actualizar el beneficio")));
    QCOMPARE(BackendFake::bodyOf(backend.server.requests().first())["tax_id"].get<int>(), 3);
    // Pops the alert alone. The sheet must still be underneath with its button enabled again, so
    // the user can retry without retyping.
    host.nav->pop();
    QVERIFY(host.nav->findChild<CreateBenefitsPage*>());
    QVERIFY(sheet->saveButton()->isEnabled());
  }

  // Tab goes round the sheet's fields in reading order, also out of the offer's text, and
  // stays in the sheet; Escape closes it; Enter in a one-line field presses "GUARDAR CAMBIOS",
  // while in the offer's text it starts a line.
  void benefitSheetKeys() {
    BackendFake backend;
    backend.on("/benefits/setBenefit", 200, one(benefit(50, "Taquería El Fogón", "user", day(0))));
    PageHost host({420, 760});
    host.scope.activateWindow();
    // An inactive window gives no focus widget, and without one the Tab round below would have
    // nothing to follow.
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    host.nav->push(new QWidget, QStringLiteral("benefits"));
    // The sheet is made twice because Escape closes the first one.
    auto newSheet = [&] {
      auto* sheet = new CreateBenefitsPage(prefs(), 3, 0, QStringLiteral("2x1"), QStringLiteral("Fogón"), QStringLiteral("user"),
                                           QStringLiteral("Puebla"), QStringLiteral("222"), QStringLiteral("1"),
                                           QStringLiteral("2"), QDateTime::currentDateTime().addDays(3), QString(), QString());
      CreateBenefitsPage::show(host.nav, sheet);
      return sheet;
    };
    CreateBenefitsPage* sheet = newSheet();
    const QString problem = tabOrderProblem(host.top(), sheet->benefitField(),
                                            {QStringLiteral("benefitText"), QStringLiteral("commerceField"),
                                             QStringLiteral("cityField"), QStringLiteral("contactField"),
                                             QStringLiteral("guardarBeneficio")});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Sent to whichever widget the Tab round ended on, so closing must work from inside a field
    // and not just from the sheet itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"benefits"}; }));

    sheet = newSheet();
    sheet->benefitField()->setFocus();
    // Ctrl+End puts the cursor after the last character. The Return that follows then gives "2x1"
    // plus a line break, wherever the cursor stood before.
    QTest::keyClick(sheet->benefitField(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(sheet->benefitField(), Qt::Key_Return);
    QCOMPARE(sheet->benefitField()->toPlainText(), QStringLiteral("2x1\n"));
    // Leaves time for a wrongly sent request to arrive before checking that there is none.
    QTest::qWait(30);
    QVERIFY(backend.server.requests().isEmpty());
    QSignalSpy handled(sheet, &CreateBenefitsPage::saveHandled);
    auto* contact = sheet->findChild<QLineEdit*>(QStringLiteral("contactField"));
    contact->setFocus();
    QTest::keyClick(contact, Qt::Key_Return);
    QVERIFY(handled.wait(10000));
    // One request over the whole test: neither Escape nor the Return in the offer's text sent
    // anything, and Enter in the contact field sent a single save.
    QCOMPARE(backend.server.requests().size(), 1);
  }

  // An empty read-only field blocks the save with "Campo requerido".
  void emptyReadOnlyFieldBlocksTheSave() {
    BackendFake backend;
    PageHost host({420, 760});
    // The contact is the one empty text among the sheet's fields, so a single error is expected.
    // The user cannot type into it, yet it is still checked.
    auto* sheet = new CreateBenefitsPage(prefs(), 3, 0, QStringLiteral("2x1"), QStringLiteral("Fogón"), QStringLiteral("user"),
                                         QStringLiteral("Puebla"), QString(), QStringLiteral("1"), QStringLiteral("2"),
                                         QDateTime::currentDateTime(), QString(), QString());
    host.nav->push(sheet, QStringLiteral("sheet"));
    // A refused save ends within the call, so the errors can be read without waiting.
    sheet->save();
    QCOMPARE(sheet->errors(), QStringList{QStringLiteral("Campo requerido")});
    QVERIFY(backend.server.requests().isEmpty());
    QCOMPARE(host.nav->depth(), 1);  // no wait dialog
    sheet->toggleRole(0);  // the selected chip clears the audience
    QVERIFY(!sheet->role());
  }

  // An offer of nothing but blanks is refused with "Campo requerido" and nothing is sent.
  void blankOfferIsRefused_data() {
    QTest::addColumn<QString>("offer");
    QTest::newRow("blanks") << "   ";
    // A line break counts as blank too, so a check that strips spaces alone would let this row
    // through.
    QTest::newRow("a blank line") << " \n ";
  }
  void blankOfferIsRefused() {
    QFETCH(QString, offer);
    BackendFake backend;
    backend.on("/benefits/setBenefit", 200, one(benefit(50, "Taquería El Fogón", "user", day(0))));
    PageHost host({420, 760});
    auto* sheet = new CreateBenefitsPage(prefs(), 3, 0, QString(), QStringLiteral("Fogón"), QStringLiteral("user"),
                                         QStringLiteral("Puebla"), QStringLiteral("222"), QStringLiteral("1"), QStringLiteral("2"),
                                         QDateTime::currentDateTime(), QString(), QString());
    host.nav->push(sheet, QStringLiteral("sheet"));
    // The offer is set through the field, as typing would, because the check reads what the field
    // holds at the time of saving.
    sheet->benefitField()->setPlainText(offer);
    sheet->save();
    QCOMPARE(sheet->errors(), QStringList{QStringLiteral("Campo requerido")});
    QTest::qWait(50);
    QVERIFY(backend.server.requests().isEmpty());
    QCOMPARE(host.nav->depth(), 1);  // no wait dialog
  }

  void benefitText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Only the first break is kept: the second is dropped and the text after it moves up, so "b"
    // and "c" end on one line.
    QTest::newRow("three lines join after the first break") << "a\nb\nc" << "a\nbc";
    QTest::newRow("one break stays") << "a\nb" << "a\nb";
    QTest::newRow("fifty characters at most") << QString(60, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
  }
  void benefitText() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    PageHost host({420, 760});
    auto* sheet = new CreateBenefitsPage(prefs(), 3, 0, QString(), QStringLiteral("Fogón"), std::nullopt, QStringLiteral("Puebla"),
                                         QStringLiteral("222"), QString(), QString(), QDateTime::currentDateTime(), QString(),
                                         QString());
    host.nav->push(sheet, QStringLiteral("sheet"));
    // The limits also apply to text set in one go, not just to single key presses, and the field
    // already holds the shortened text when the call returns.
    sheet->benefitField()->setPlainText(typed);
    QCOMPARE(sheet->benefitField()->toPlainText(), kept);
    // A run of three breaks counts as one, so the empty lines between vanish and "b" starts the
    // second line.
    QCOMPARE(CreateBenefitsPage::limitMultilineInput(QStringLiteral("a\n\n\nb")), QStringLiteral("a\nb"));
  }

  // The picked day is shown, also when it is the sheet's first expiry again.
  void datePicking() {
    PageHost host({420, 760});
    const QDateTime expiry = QDateTime::currentDateTime().addDays(10);
    auto* sheet = new CreateBenefitsPage(prefs(), 3, 41, QStringLiteral("2x1"), QStringLiteral("Fogón"), QStringLiteral("user"),
                                         QStringLiteral("Puebla"), QStringLiteral("222"), QString(), QString(), expiry, QString(),
                                         QString());
    host.nav->push(sheet, QStringLiteral("sheet"));
    // Moves away from the initial day first. Picking day 10 again is then a real change, and a
    // sheet that ignored a date equal to its initial one would keep showing day 20.
    sheet->pickDate(QDate::currentDate().addDays(20));
    QCOMPARE(sheet->expiryField()->text(), day(20));
    sheet->pickDate(expiry.date());
    QCOMPARE(sheet->expiryField()->text(), day(10));
  }

 private:
  // Optional, so that init() and cleanup() decide when the fixtures are made and destroyed. As
  // plain members they would last for the whole run and be shared by all tests.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Supplies main() with a QApplication, which widgets need. The test class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(BenefitsTest)
#include "benefits_test.moc"
