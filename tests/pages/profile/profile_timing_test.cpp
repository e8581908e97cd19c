// The opening hours: the day rules, the open flag brought into line with the days, switching
// days on and off, the closed-restaurant dialog, editing hours and the temporary closing.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/bloc/switch_button_bloc.h"
#include "presentation/pages/profile/timing_page.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/switch_button_page.h"
#include "pages/fakes/profile_fakes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace testing_support;
using namespace profile_fakes;

namespace {

// A full week in which only Tuesday is off, so tests have a day to switch on and others to switch
// off. With days on, the derived flag is open, which agrees with what init() stores.
QList<RestaurantTimingModel> week() {
  return {day("Domingo"), day("Lunes"), day("_Martes"), day("Miercoles"), day("Jueves"), day("Viernes"), day("Sabado")};
}

// Puts a TimingPage on a fake repository into a host and gives the tests short ways to find its
// cards and recorded calls. The constructor does not wait for the read, so a test first waits for
// answered() before it looks at a card. The services passed in are held by reference and have to
// outlive the fixture.
struct TimingFixture {
  explicit TimingFixture(FakeServices& fake, QList<RestaurantTimingModel> days = week()) {
    repo = std::make_shared<FakeTimingRepository>();
    repo->days = std::move(days);
    TimingPage::Services s{std::make_shared<RestaurantTimingProvider>(repo), fake.services()};
    page = new TimingPage(prefs(), s);
    host.nav->push(page, QStringLiteral("timing"));
  }
  // Both conditions are needed: during a repeated read an earlier answer alone would let a test
  // look at old cards.
  bool answered() const { return page->readView()->hasAnswered() && !page->readView()->isReading(); }
  QList<QWidget*> cards() const {
    QList<QWidget*> shown;
    // isHidden() is true only for a card hidden itself, not for one whose parent is not showing,
    // so cards count even before the window is on screen.
    for (QWidget* c : page->findChildren<QWidget*>(QStringLiteral("dayCard")))
      if (!c->isHidden()) shown << c;
    return shown;
  }
  // Matches the name as shown, without the mark: the day loaded as "_Martes" is found as "Martes".
  // Gives null when no shown card has that name.
  QWidget* card(const QString& name) const {
    for (QWidget* c : cards())
      if (c->findChild<QLabel*>(QStringLiteral("dayName"))->text() == name) return c;
    return nullptr;
  }
  // Expects the card to exist, so it is called after answered() has become true.
  void tapSwitch(const QString& name) {
    QTest::mouseClick(card(name)->findChild<ToggleSwitch*>(QStringLiteral("daySwitch")), Qt::LeftButton);
  }
  // filter() matches part of the text, so a recorded call counts whatever arguments follow its
  // name. Tests compare this number before and after an action to see that the days were read
  // again.
  int reads() const { return int(repo->script->calls.filter(QStringLiteral("getTimingByRestaurantId")).size()); }
  // The calls that change something, in the order they were made and with their arguments, such as
  // "setTimingDayOff Lunes 57 0".
  QStringList writes() const {
    QStringList w;
    for (const QString& c : repo->script->calls)
      if (!c.startsWith(QStringLiteral("getTiming"))) w << c;
    return w;
  }
  // Searches anew on every call, so it follows a switch that has been replaced or renamed. It can
  // give null, which is why some waits test the result before using it.
  SwitchButtonPage* closingSwitch() const {
    return page->findChild<QWidget*>(QStringLiteral("closingCard"))->findChild<SwitchButtonPage*>();
  }

  PageHost host;
  // Shared with the page's provider, so a test can change the days, delays or failures while the
  // page is up, and the next call meets them.
  std::shared_ptr<FakeTimingRepository> repo;
  TimingPage* page;
};

}  // namespace

// Checks the opening hours page by what it shows, what it stores and what it sends. A typical test
// builds a TimingFixture, waits for the first read, taps something, and then looks at three
// places: the names on the host's stack for open dialogs, writes() for the requests, and reads()
// for the new read that should follow. All tests start from restaurant 57 stored as open; those
// that need it closed change the flag before building the fixture, because the page reads it from
// the start.
class ProfileTimingTest : public QObject {
  Q_OBJECT

 private slots:
  // The temporary preferences have to exist before anything is stored through prefs(). The id 57
  // comes back in the expected calls.
  void init() {
    temp_.emplace();
    // A new value drops the calls and the switch answer left by the test before.
    fake_ = FakeServices{};
    QCoro::waitFor(prefs().setRestaurantId(57));
    QCoro::waitFor(prefs().setEstatusRestaurante(true));
  }
  void cleanup() { temp_.reset(); }

  void dayNamesAndColours() {
    QCOMPARE(TimingPage::getDay(QStringLiteral("_Lunes")), QStringLiteral("Lunes"));
    // The mark is removed wherever it stands, not only at the front.
    QCOMPARE(TimingPage::getDay(QStringLiteral("Mier_coles")), QStringLiteral("Miercoles"));
    const QColor grey(0x9E, 0x9E, 0x9E);
    QCOMPARE(TimingPage::getColorfromDay(QStringLiteral("Domingo")), QColor(0xFF, 0x98, 0x00));
    QCOMPARE(TimingPage::getColorfromDay(QStringLiteral("Lunes")), QColor(0xFF, 0xC1, 0x07));
    QCOMPARE(TimingPage::getColorfromDay(QStringLiteral("Martes")), QColor(0xFF, 0xAB, 0x40));
    QCOMPARE(TimingPage::getColorfromDay(QStringLiteral("Miercoles")), QColor(0xFF, 0xEB, 0x3B));
    // The colour goes by the exact name: a marked day, an accent, a lower-case letter or an empty
    // name all fall back to grey. A caller that wants the day's own colour for "_Lunes" has to
    // pass it through getDay() first.
    for (const char* off : {"_Domingo", "_Lunes", "_Sabado", "Miércoles", "lunes", ""})
      QCOMPARE(TimingPage::getColorfromDay(QString::fromUtf8(off)), grey);

    FakeServices fake;
    // No days and no wait for the read, so the statuses checked below are those set by the calls
    // here.
    TimingFixture f(fake, {});
    TimingPage* page = f.page;
    page->setStatusDay(QStringLiteral("Lunes"), true);
    QVERIFY(page->getStatusDay(QStringLiteral("_Lunes")));  // with or without the mark
    page->setStatusDay(QStringLiteral("_Lunes"), false);
    QVERIFY(!page->getStatusDay(QStringLiteral("Lunes")));
    page->setStatusDay(QStringLiteral("Feriado"), true);  // not a weekday: nothing changes
    QVERIFY(!page->getStatusDay(QStringLiteral("Feriado")));
  }

  void saveRule_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("refused");
    QTest::newRow("later") << "09:00:00" << "22:00:00" << false;
    QTest::newRow("same hour") << "10:00:00" << "10:00:00" << false;
    QTest::newRow("earlier") << "10:00:00" << "09:00:00" << true;
    // The last two rows fix what happens with times off the hourly list. The results are those of
    // comparing places in the list with -1 for a missing time: here the closing is -1 and the
    // opening 0, so the save is refused although 21:30 is later.
    QTest::newRow("unlisted closing") << "00:00:00" << "21:30:00" << true;
    // The opening is off the list this time: 0 is not below -1, so the save goes through.
    QTest::newRow("unlisted opening") << "08:30:00" << "00:00:00" << false;
  }
  void saveRule() {
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(bool, refused);
    QCOMPARE(TimingPage::closingBeforeOpening(opening, closing), refused);
  }

  void derivedOpenFlag_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("open");
    QTest::newRow("all off") << QStringList{"_Lunes", "_Martes"} << false;
    QTest::newRow("one on") << QStringList{"_Lunes", "Martes"} << true;
    QTest::newRow("empty") << QStringList{} << false;
    // A name that is not a weekday still opens the restaurant if it carries no mark, although
    // setStatusDay() ignores the same name.
    QTest::newRow("unknown name counts") << QStringList{"_Lunes", "Feriado"} << true;
    QTest::newRow("no name does not") << QStringList{"_Lunes", ""} << false;
  }
  void derivedOpenFlag() {
    QFETCH(QStringList, names);
    QFETCH(bool, open);
    QList<RestaurantTimingModel> days;
    for (const QString& n : names) days << day(n);
    // One day with a name and no mark is enough for open; an empty list gives closed.
    QCOMPARE(TimingPage::derivedOpen(days), open);
  }

  // The stored flag follows the days; the event and the switch follow after the frame.
  void storedFlagFollowsTheDays_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all off while open") << true << QStringList{"_Lunes", "_Martes"};
    QTest::newRow("a day on while closed") << false << QStringList{"_Lunes", "Martes"};
  }
  // In both rows the stored flag is the opposite of what the days say, so every check after the
  // read expects !stored.
  void storedFlagFollowsTheDays() {
    QFETCH(bool, stored);
    QFETCH(QStringList, names);
    QCoro::waitFor(prefs().setEstatusRestaurante(stored));
    QList<RestaurantTimingModel> days;
    for (const QString& n : names) days << day(n);
    TimingFixture f(fake_, days);
    // No events have been processed yet, so the switch still carries the stored value in its name.
    QCOMPARE(f.closingSwitch()->objectName(), QStringLiteral("switch_status_") + (stored ? "true" : "false"));
    QVERIFY(waitUntil([&] { return f.answered(); }));
    // The preference has to be right as soon as the read has answered, hence a plain comparison;
    // the page, the bloc and the switch are waited for.
    QCOMPARE(prefs().getEstatusRestaurante(), !stored);
    QVERIFY(waitUntil([&] { return f.page->status() == !stored; }));
    QVERIFY(waitUntil([&] { return f.host.scope.switchButtonBloc().state()->online == !stored; }));
    // The switch's object name ends in its state, so the name changing shows that the card has
    // been given the new value.
    QVERIFY(waitUntil(
        [&] { return f.closingSwitch()->objectName() == QStringLiteral("switch_status_") + (!stored ? "true" : "false"); }));
  }

  // A read that succeeds with no days is an answer like any other: the flag stored as open by
  // init() turns to closed. Compare readFailures(), where a failed read leaves it alone.
  void emptyReply() {
    TimingFixture f(fake_, {});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    auto* views = f.page->findChild<QStackedWidget*>();
    // Searched in the view now showing, so that a label of the same name in another view cannot
    // satisfy the check.
    QCOMPARE(views->currentWidget()->findChild<QLabel*>(QStringLiteral("sinDatosMessage"))->text(),
             QStringLiteral("Aún no tienes horarios \n\n configurados."));
    QVERIFY(!f.page->findChild<QWidget*>(QStringLiteral("closingCard"))->isVisible());
    QVERIFY(!prefs().getEstatusRestaurante());
    // The navigation bar has to stay, or the empty page would offer no way on.
    QVERIFY(f.page->findChild<NavigationBarPage*>());
  }

  // A read that brings no days shows why, named after its data, and comes back by itself,
  // later each time, until the days come.
  void readFailures_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("shown");
    QTest::newRow("failure") << false << "Actualmente no tienes conexion a internet";
    QTest::newRow("error") << true << "Error al consultar los horarios";
  }
  // Builds the page by hand instead of through TimingFixture, because the delay has to be set
  // before the page is pushed and its first read starts.
  void readFailures() {
    QFETCH(bool, throws);
    QFETCH(QString, shown);
    FakeServices fake;
    auto repo = std::make_shared<FakeTimingRepository>();
    repo->days = week();
    // The two kinds of trouble give different texts: a failure's own message is shown as it came,
    // while an exception is replaced by the page's general message.
    if (throws)
      repo->script->throws << QStringLiteral("getTimingByRestaurantId");
    else
      repo->script->failures.insert(QStringLiteral("getTimingByRestaurantId"), QStringLiteral("Actualmente no tienes conexion a internet"));
    PageHost host;
    auto* page = new TimingPage(prefs(), TimingPage::Services{std::make_shared<RestaurantTimingProvider>(repo), fake.services()});
    QList<int> waits;
    // Receives the number of the attempt and returns a delay that grows with it, 20, 40, 60, which
    // keeps the test short while the numbers are recorded.
    page->readView()->setReadAgainDelay([&waits](int n) {
      waits << n;
      return 20 * n;
    });
    host.nav->push(page);
    QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
    QCOMPARE(page->readView()->message(), shown);
    QVERIFY(prefs().getEstatusRestaurante());  // nothing derived from a failed read
    QVERIFY(waitUntil([&] { return waits.size() >= 3; }));
    // Only the first three are compared, since a further attempt may have been made by the time
    // the wait above ends.
    QCOMPARE(waits.mid(0, 3), (QList<int>{1, 2, 3}));
    QCOMPARE(page->readView()->message(), shown);
    // The platform is back: the week shows and the reads stop.
    repo->script->throws.clear();
    // Both lists are cleared, so the same lines serve either row.
    repo->script->failures.clear();
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QVERIFY(!page->readView()->isWaitingToReadAgain());
    // The number of calls must stand still over the pause, which shows that no further read was
    // left waiting after the content appeared.
    const int reads = int(repo->script->calls.size());
    QTest::qWait(150);
    QCOMPARE(int(repo->script->calls.size()), reads);
  }

  void cardsShowTheWeek() {
    // One day on, one off and one with an unknown name, the three cases a card has to tell apart.
    TimingFixture f(fake_, {day("Lunes", "08:00:00", "16:00:00"), day("_Martes", "10:00:00", "20:00:00"), day("Feriado")});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    QCOMPARE(f.cards().size(), 3);
    QWidget* monday = f.card(QStringLiteral("Lunes"));
    QVERIFY(monday->findChild<ToggleSwitch*>()->isChecked());
    QVERIFY(!monday->findChild<QPushButton*>(QStringLiteral("editarHorario"))->isHidden());
    QCOMPARE(monday->findChild<QLabel*>(QStringLiteral("dayHours"))->text(),
             QStringLiteral("Apertura: 08:00:00 - Cierre: 16:00:00"));
    QWidget* tuesday = f.card(QStringLiteral("Martes"));  // off: switch off, no edit, its hours still shown
    QVERIFY(!tuesday->findChild<ToggleSwitch*>()->isChecked());
    // isHidden() is asked rather than isVisible(), so the check is about the button itself and not
    // about whether its parents are on screen.
    QVERIFY(tuesday->findChild<QPushButton*>(QStringLiteral("editarHorario"))->isHidden());
    QCOMPARE(tuesday->findChild<QLabel*>(QStringLiteral("dayHours"))->text(),
             QStringLiteral("Apertura: 10:00:00 - Cierre: 20:00:00"));
    QWidget* other = f.card(QStringLiteral("Feriado"));  // an unknown name shows off
    QVERIFY(!other->findChild<ToggleSwitch*>()->isChecked());
    QVERIFY(other->findChild<QPushButton*>(QStringLiteral("editarHorario"))->isHidden());
    QVERIFY(f.page->findChild<QWidget*>(QStringLiteral("closingCard"))->isVisible());
  }

  void switchingADayWhileOpen() {
    TimingFixture f(fake_);
    // Keeps the request under way long enough for the loading dialog to be seen right after the
    // tap.
    f.repo->script->delayMs = 40;
    QVERIFY(waitUntil([&] { return f.answered(); }));
    const int readsBefore = f.reads();
    f.tapSwitch(QStringLiteral("Martes"));  // reads "_Martes": sent as it was loaded
    QCOMPARE(f.host.names().last(), QStringLiteral("loading_dialog"));
    // A stack of one name means that only the page is left and the loading dialog has closed.
    QVERIFY(waitUntil([&] { return f.host.names().size() == 1; }));
    // The last number is the new state: 1 switches the day on, and the tap on "Lunes" further down
    // sends 0.
    QCOMPARE(f.writes(), QStringList{"setTimingDayOff _Martes 57 1"});
    QVERIFY(f.reads() > readsBefore);
    // A finished read and a checked switch are asked for together, so a card seen in the middle of
    // a read does not count.
    QVERIFY(waitUntil([&] { return f.answered() && f.card(QStringLiteral("Martes"))->findChild<ToggleSwitch*>()->isChecked(); }));

    f.tapSwitch(QStringLiteral("Lunes"));
    // Waits for the second write as well as for the dialog to close, so last() below is the
    // request for "Lunes" and not the one before.
    QVERIFY(waitUntil([&] { return f.host.names().size() == 1 && f.writes().size() == 2; }));
    QCOMPARE(f.writes().last(), QStringLiteral("setTimingDayOff Lunes 57 0"));
  }

  // A day switch that does not go through says why once the wait dialog has closed; the
  // days read again show them as the backend holds them.
  void aDaySwitchThatFailsIsSaid_data() {
    QTest::addColumn<bool>("unanswered");
    QTest::addColumn<QString>("told");
    QTest::newRow("refused") << false << "Error de servidor";
    QTest::newRow("no answer") << true << "El servidor no respondió.";
  }
  // Covers a request that is refused and one that gets no answer. Either way the write is recorded
  // once, the reason is shown and the days are read again.
  void aDaySwitchThatFailsIsSaid() {
    QFETCH(bool, unanswered);
    QFETCH(QString, told);
    TimingFixture f(fake_);
    if (unanswered)
      f.repo->script->unanswered << QStringLiteral("setTimingDayOff");
    else
      f.repo->script->failures.insert(QStringLiteral("setTimingDayOff"), told);
    QVERIFY(waitUntil([&] { return f.answered(); }));
    const int readsBefore = f.reads();
    f.tapSwitch(QStringLiteral("Lunes"));
    // Comparing the whole stack shows that the loading dialog is gone, not merely covered by the
    // alert.
    QVERIFY(waitUntil([&] { return f.host.names() == (QStringList{"timing", "alert"}); }));
    QCOMPARE(alertOf(f.host), QStringLiteral("Importante | ") + told);
    QCOMPARE(f.writes(), QStringList{"setTimingDayOff Lunes 57 0"});
    QVERIFY(waitUntil([&] { return f.reads() > readsBefore && f.answered(); }));
    // The tap asked for off, but the backend never took it, so after the new read the switch
    // stands at on again.
    QVERIFY(f.card(QStringLiteral("Lunes"))->findChild<ToggleSwitch*>()->isChecked());
  }

  void closedRestaurantAsksToOpen() {
    QCoro::waitFor(prefs().setEstatusRestaurante(false));
    // Every day is off on purpose: a working day would make the page derive open from the read,
    // and the closed dialog would not come up.
    TimingFixture f(fake_, {day("_Lunes"), day("_Martes")});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    f.tapSwitch(QStringLiteral("Lunes"));
    QCOMPARE(f.host.names().last(), QStringLiteral("closedDialog"));
    QWidget* dialog = f.host.top();
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Importante"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("Tu comercio está cerrado.\nPara modificar o habilitar tus horarios, primero debes abrirlo."
                            "\n\n¿Deseas activarlo?"));
    QCOMPARE(dialog->findChild<SwitchButtonPage*>()->objectName(), QStringLiteral("switch_status_false"));
    // Not closed by a tap outside.
    QTest::mouseClick(f.host.nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(f.host.names().last(), QStringLiteral("closedDialog"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("noGracias")), Qt::LeftButton);
    // The dialog's refusal leads back to the page alone, with nothing sent and the day still off.
    QCOMPARE(f.host.names(), QStringList{"timing"});
    QVERIFY(f.writes().isEmpty());
    QVERIFY(!f.card(QStringLiteral("Lunes"))->findChild<ToggleSwitch*>()->isChecked());
  }

  void openingFromTheClosedDialog() {
    QCoro::waitFor(prefs().setEstatusRestaurante(false));
    TimingFixture f(fake_, {day("_Lunes"), day("_Martes")});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    f.tapSwitch(QStringLiteral("Martes"));
    auto* sw = f.host.top()->findChild<SwitchButtonPage*>();
    // The dialog's switch cannot be tapped until it shows its Switch view.
    QVERIFY(waitUntil([&] { return sw->view() == SwitchButtonPage::View::Switch; }));
    const int readsBefore = f.reads();
    // The backend opens the restaurant and gives the days back.
    f.repo->days = {day("Lunes"), day("Martes")};
    QCoro::waitFor(prefs().setEstatusRestaurante(true));  // what switchMode stores
    QTest::mouseClick(sw->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton);
    // Opening sends the change of mode for the whole restaurant; the tapped day itself is not what
    // is switched here.
    QVERIFY(waitUntil([&] { return fake_.calls.contains(QStringLiteral("switchMode 57 1")); }));
    QTest::qWait(500);
    QCOMPARE(f.host.names().last(), QStringLiteral("closedDialog"));  // a second passes first
    // The dialog closes by itself after about a second, so this wait is given 3000 to leave room
    // for it.
    QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"timing"}; }, 3000));
    QVERIFY(f.page->status());
    QVERIFY(f.reads() > readsBefore);
    QVERIFY(waitUntil([&] { return f.answered() && f.card(QStringLiteral("Lunes"))->findChild<ToggleSwitch*>()->isChecked(); }));
    QCOMPARE(f.closingSwitch()->objectName(), QStringLiteral("switch_status_true"));
  }

  // Follows one sheet through a refused save and then an accepted one, so the second half relies
  // on the sheet the first half left open.
  void editingHours() {
    TimingFixture f(fake_, {day("Lunes", "10:00:00", "18:00:00")});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    QTest::mouseClick(f.card(QStringLiteral("Lunes"))->findChild<QPushButton*>(QStringLiteral("editarHorario")),
                      Qt::LeftButton);
    QWidget* sheet = f.host.top();
    QCOMPARE(sheet->objectName(), QStringLiteral("hoursSheet"));
    QCOMPARE(sheet->height(), 270);
    QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("sheetDay"))->text(), QStringLiteral("- Lunes -"));
    auto* opening = sheet->findChild<QComboBox*>(QStringLiteral("abre"));
    auto* closing = sheet->findChild<QComboBox*>(QStringLiteral("cierra"));
    // One entry for each hour of the day. Both stored times are on the list, so nothing has to be
    // added to it.
    QCOMPARE(opening->count(), 24);
    QCOMPARE(opening->currentText(), QStringLiteral("10:00:00"));
    QCOMPARE(closing->currentText(), QStringLiteral("18:00:00"));
    QCOMPARE(opening->size(), QSize(105, 35));

    // Earlier closing: refused, nothing sent, the sheet stays.
    emit closing->textActivated(QStringLiteral("09:00:00"));
    // Emitting textActivated does not by itself change the combo box's text; the signal is how the
    // page learns of a choice made by the user. With 10:00:00 to 09:00:00 the save is stopped
    // before any request.
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("guardarCambios")), Qt::LeftButton);
    QCOMPARE(f.host.names().last(), QStringLiteral("alert"));
    QCOMPARE(f.host.top()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("El horario de cierre no puede ser menor que el de apertura"));
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(f.writes().isEmpty());
    // The same pointer as before, so the sheet was kept and not opened anew with the stored hours.
    QCOMPARE(f.host.top(), sheet);

    // The same hour is accepted.
    emit closing->textActivated(QStringLiteral("10:00:00"));
    const int readsBefore = f.reads();
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("guardarCambios")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"timing"}; }));
    // A single write in the list shows that the refused attempt sent nothing. The opening was
    // never touched and goes out as loaded.
    QCOMPARE(f.writes(), QStringList{"setTimingDay Lunes 57 10:00:00 10:00:00"});
    QVERIFY(f.reads() > readsBefore);
    QVERIFY(waitUntil([&] {
      return f.card(QStringLiteral("Lunes"))->findChild<QLabel*>(QStringLiteral("dayHours"))->text() ==
             QStringLiteral("Apertura: 10:00:00 - Cierre: 10:00:00");
    }));
  }

  // With the restaurant closed, a working day's hours can still be edited.
  void editingWhileClosed() {
    QCoro::waitFor(prefs().setEstatusRestaurante(false));
    TimingFixture f(fake_, {day("Lunes", "08:30:00", "20:00:00")});
    QVERIFY(waitUntil([&] { return f.answered(); }));
    QTest::mouseClick(f.card(QStringLiteral("Lunes"))->findChild<QPushButton*>(QStringLiteral("editarHorario")),
                      Qt::LeftButton);
    auto* opening = f.host.top()->findChild<QComboBox*>(QStringLiteral("abre"));
    QCOMPARE(opening->currentText(), QStringLiteral("08:30:00"));  // a stored time off the list is kept
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("guardarCambios")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"timing"}; }));
    // Saved without a change, the hours go out exactly as stored. The opening is off the hourly
    // list, which saveRule() shows is not refused.
    QCOMPARE(f.writes(), QStringList{"setTimingDay Lunes 57 08:30:00 20:00:00"});
  }

  // A save of the hours that does not go through keeps its sheet open with the hours chosen,
  // under the alert that says why; a double click on "GUARDAR CAMBIOS" sends one request.
  void hoursSaveFailsOrIsPressedTwice_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");  // empty: saved
    QTest::newRow("refused") << "refused" << "Error de servidor";
    QTest::newRow("no answer") << "unanswered" << "El servidor no respondió.";
    QTest::newRow("double click, saved") << "saved" << "";
  }
  // The three rows share one path up to the request and part at told: empty means the save
  // succeeds and the sheet closes, otherwise the sheet has to survive the alert.
  void hoursSaveFailsOrIsPressedTwice() {
    QFETCH(QString, how);
    QFETCH(QString, told);
    TimingFixture f(fake_, {day("Lunes", "13:00:00", "22:00:00")});
    // The delay holds the first request open while the second press of the double click arrives,
    // which is the moment a second request could slip out.
    f.repo->script->delays.insert(QStringLiteral("setTimingDay"), 120);
    if (how == QLatin1String("refused")) f.repo->script->failures.insert(QStringLiteral("setTimingDay"), told);
    if (how == QLatin1String("unanswered")) f.repo->script->unanswered << QStringLiteral("setTimingDay");
    QVERIFY(waitUntil([&] { return f.answered(); }));
    QTest::mouseClick(f.card(QStringLiteral("Lunes"))->findChild<QPushButton*>(QStringLiteral("editarHorario")),
                      Qt::LeftButton);
    QWidget* sheet = f.host.top();
    auto* opening = sheet->findChild<QComboBox*>(QStringLiteral("abre"));
    opening->setCurrentText(QStringLiteral("12:00:00"));
    // setCurrentText() changes the box but does not send textActivated, which Qt keeps for choices
    // made by the user, so the signal is emitted by hand.
    emit opening->textActivated(QStringLiteral("12:00:00"));
    auto* save = sheet->findChild<QPushButton*>(QStringLiteral("guardarCambios"));
    QWidget* window = save->window();
    // Sent to the native window at the button's centre rather than to the button, so each press
    // lands on whatever lies there at that moment, as a real mouse click would.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, save->mapTo(window, save->rect().center()));
    QVERIFY(waitUntil([&] { return !f.writes().isEmpty(); }));
    if (told.isEmpty()) {
      QVERIFY(waitUntil([&] { return f.host.names() == QStringList{"timing"}; }));
      // The whole list is compared, so a second request from the double click would fail here.
      QCOMPARE(f.writes(), QStringList{"setTimingDay Lunes 57 12:00:00 22:00:00"});
      return;
    }
    QVERIFY(waitUntil([&] { return f.host.names().last() == QLatin1String("alert"); }));
    QCOMPARE(alertOf(f.host), QStringLiteral("Importante | ") + told);
    QCOMPARE(f.writes(), QStringList{"setTimingDay Lunes 57 12:00:00 22:00:00"});
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QCOMPARE(f.host.top(), sheet);
    QCOMPARE(opening->currentText(), QStringLiteral("12:00:00"));
    // The button has to work again after a failed save, or the user could not retry with the hours
    // still chosen.
    QVERIFY(save->isEnabled());
    // The card still shows what the backend holds.
    QCOMPARE(f.card(QStringLiteral("Lunes"))->findChild<QLabel*>(QStringLiteral("dayHours"))->text(),
             QStringLiteral("Apertura: 13:00:00 - Cierre: 22:00:00"));
  }

  void temporaryClosing() {
    TimingFixture f(fake_);
    // The answer the fake gives to the change of mode: success, with the restaurant now closed.
    fake_.switchAnswer = ApiResult<bool>::success(false);
    QVERIFY(waitUntil([&] { return f.answered(); }));
    SwitchButtonPage* sw = f.closingSwitch();
    QCOMPARE(sw->objectName(), QStringLiteral("switch_status_true"));
    QVERIFY(waitUntil([&] { return sw->view() == SwitchButtonPage::View::Switch; }));
    const int readsBefore = f.reads();
    f.repo->days = {day("_Lunes"), day("_Martes")};  // what closing does to the days
    QTest::mouseClick(sw->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton);
    // The tap on the switch only asks; the change is sent when "desconectar" is pressed in what it
    // opens.
    QTest::mouseClick(f.host.top()->findChild<QPushButton*>(QStringLiteral("desconectar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !f.page->status(); }));
    QVERIFY(f.reads() > readsBefore);
    // The closing switch can be missing for a moment while the page changes, so it is tested for
    // null before its name is read.
    QVERIFY(waitUntil([&] { return f.closingSwitch() && f.closingSwitch()->objectName() == QStringLiteral("switch_status_false"); }));
    // The week goes from seven cards to two, which shows that cards left over from the first read
    // are not counted as shown.
    QVERIFY(waitUntil([&] { return f.answered() && f.cards().size() == 2; }));
    QVERIFY(!f.card(QStringLiteral("Lunes"))->findChild<ToggleSwitch*>()->isChecked());
  }

  // The closing card's switch stands in the column of the day switches; in a narrow window it
  // goes under the card's title, at its left.
  void closingSwitchLinesUpWithTheDays_data() {
    QTest::addColumn<int>("width");
    // 601 is the narrowest width tested with the switch beside the title, and 420 the one where it
    // goes under. The width also serves as the row's name.
    for (const int w : {1280, 683, 601, 420}) QTest::addRow("%d", w) << w;
  }
  void closingSwitchLinesUpWithTheDays() {
    QFETCH(int, width);
    TimingFixture f(fake_);
    // A resize can itself start a read, so the wait below asks for a finished answer and for cards
    // before anything is measured.
    f.host.resize(QSize(width, 720));
    QVERIFY(waitUntil([&] { return f.answered() && !f.cards().isEmpty(); }));
    QVERIFY(waitUntil([&] { return f.closingSwitch() && f.closingSwitch()->view() == SwitchButtonPage::View::Switch; }));
    QTest::qWait(50);
    // The switches sit in different parents, so their edges can be compared only in global
    // coordinates.
    const auto rightEdge = [](QWidget* w) { return w->mapToGlobal(QPoint(w->width(), 0)).x(); };
    const auto leftEdge = [](QWidget* w) { return w->mapToGlobal(QPoint(0, 0)).x(); };
    auto* closingToggle = f.closingSwitch()->findChild<ToggleSwitch*>(QStringLiteral("switchToggle"));
    QWidget* card = f.page->findChild<QWidget*>(QStringLiteral("closingCard"));
    // The toggle counts as under the title when its top is more than 30 pixels below the top of
    // the card.
    const bool under = closingToggle->mapTo(card, QPoint(0, 0)).y() > 30;
    if (width >= 601) {
      QVERIFY(!under);
      for (QWidget* day : f.cards())
        QVERIFY(std::abs(rightEdge(closingToggle) - rightEdge(day->findChild<ToggleSwitch*>(QStringLiteral("daySwitch")))) <= 2);
    } else {
      QVERIFY(under);
      // Allows 6 pixels at the left, against 2 for the right edges above.
      QVERIFY(std::abs(leftEdge(f.closingSwitch()) - leftEdge(card->findChild<QLabel*>())) <= 6);
    }
  }

  void resizingReadsAgain() {
    TimingFixture f(fake_);
    QVERIFY(waitUntil([&] { return f.answered(); }));
    const int before = f.reads();
    f.host.resize(QSize(900, 700));
    // Asks for exactly one more read: a resize that set off two at once would pass this number by
    // and let the wait run out.
    QVERIFY(waitUntil([&] { return f.reads() == before + 1; }));
  }

 private:
  std::optional<TempPreferences> temp_;
  // A member rather than a local, so it outlives the fixtures that tests build on it; init()
  // replaces its value before each run.
  FakeServices fake_;
};

QTEST_MAIN(ProfileTimingTest)
#include "profile_timing_test.moc"
