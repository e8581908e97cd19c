// The open/closed switch, the edit-sheet rows, the slides, the rocking logo and the shared
// dialogs.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/bloc/switch_button_bloc.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/layout.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/animated_something_push_up_page.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/logo_zorp_animated_page.h"
#include "presentation/widgets/switch_button_page.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {
// Simulated clicks drive real widgets here, and the checks read what they show, what they send and
// what they store. A switch test first sets the stored flag and the fake's answer, then builds a
// PageHost and a SwitchOnPage, waits for the view to leave Checking, taps, and polls for the
// callback, the label and the route names. The preferences and the fake are renewed before each
// test, so a flag or an answer set in one does not reach the next. The later tests sample running
// animations and open dialogs on a host of their own.
const QString kActiveOrders =
    QStringLiteral("No puedes cerrar sesión hasta finalizar los servicios que tienes en bandeja.");

// The switch's callback captures this, so an instance must stay where it was built: a copy or a
// move would leave the callback filling the old object's list.
struct SwitchOnPage {
  SwitchOnPage(PageHost& host, FakeServices& fake) {
    page = new QWidget;
    sw = new SwitchButtonPage(prefs(), [this](bool v) { callbacks << v; }, fake.services(), page);
    sw->move(40, 40);
    host.nav->push(page, QStringLiteral("home"));
  }
  // True for Offline as well as for Switch: it says that the check has ended, not that there is a
  // toggle to tap.
  bool ready() const { return sw->view() != SwitchButtonPage::View::Checking; }
  // The label is looked up at each call and used without a null check, so wait for ready() and a
  // view that has the label first.
  QString label() const { return sw->findChild<QLabel*>(QStringLiteral("switchLabel"))->text(); }
  // The click is delivered before this returns, so a dialog opened straight from it can be checked
  // on the next line.
  void tap() { QTest::mouseClick(sw->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton); }
  QWidget* page;
  SwitchButtonPage* sw;
  QList<bool> callbacks;
};

// Gives "title | message" for the topmost route, or an empty string when there is no route or
// either label is absent, so a missing dialog fails a comparison instead of crashing the test.
QString alertText(PageHost& host) {
  auto* m = host.top() ? host.top()->findChild<QLabel*>(QStringLiteral("dialogMessage")) : nullptr;
  auto* t = host.top() ? host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle")) : nullptr;
  return m && t ? t->text() + QStringLiteral(" | ") + m->text() : QString();
}
}  // namespace

class ShellControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test and every data row. The id stored here comes back as the 57 in
  // "switchMode 57 1".
  void init() {
    temp_.emplace();
    fake_ = FakeServices{};
    QCoro::waitFor(prefs().setRestaurantId(57));
  }
  // QtTest calls this after a failed test too, so the temporary preferences go away either way.
  void cleanup() { temp_.reset(); }

  void startsFromTheStoredFlag_data() {
    QTest::addColumn<int>("stored");  // -1 absent
    QTest::addColumn<QString>("label");
    QTest::newRow("absent") << -1 << "CERRADO: ";
    QTest::newRow("closed") << 0 << "CERRADO: ";
    QTest::newRow("open") << 1 << "ABIERTO: ";
  }
  void startsFromTheStoredFlag() {
    QFETCH(int, stored);
    QFETCH(QString, label);
    // -1 skips the write and leaves the flag absent. The write is waited for before the page is
    // built, since the switch takes its first position from it.
    if (stored >= 0) QCoro::waitFor(prefs().setEstatusRestaurante(stored == 1));
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    QCOMPARE(s.label(), label);
    // For -1 and 0 alike the right side is false, so an absent flag has to count as closed.
    QVERIFY(waitUntil([&] { return host.scope.switchButtonBloc().state()->online == (stored == 1); }));
    // The cast gives null for another state class, so agreeing on online is not enough.
    QVERIFY(std::dynamic_pointer_cast<const SwitchButtonSetState>(host.scope.switchButtonBloc().state()));
  }

  void offlineUntilRetryFindsTheInternet() {
    fake_.connected = false;
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    QCOMPARE(s.sw->view(), SwitchButtonPage::View::Offline);
    QCOMPARE(s.sw->findChild<QLabel*>(QStringLiteral("switchOfflineLabel"))->text(),
             QStringLiteral(" SIN CONEXION A INTERNET "));
    // Changing the fake does not move the view by itself; the click on retry makes the switch
    // check again.
    fake_.connected = true;
    QTest::mouseClick(s.sw->findChild<QToolButton*>(QStringLiteral("switchRetry")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return s.sw->view() == SwitchButtonPage::View::Switch; }));
    // Neither the first check nor the retry may ask the backend to switch anything.
    QVERIFY(fake_.calls.isEmpty());
  }

  // With no stored flag the switch starts closed, so the tap asks to open, and the request goes
  // out with no dialog between.
  void openingIsSentAtOnce() {
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    s.tap();
    QVERIFY(waitUntil([&] { return !s.callbacks.isEmpty(); }));
    QCOMPARE(fake_.calls, QStringList{"switchMode 57 1"});
    QCOMPARE(s.callbacks, QList<bool>{true});
    QVERIFY(waitUntil([&] { return s.ready(); }));
    QCOMPARE(s.label(), QStringLiteral("ABIERTO: "));
    // An empty optional means the key was not written: opening leaves no closing time.
    QVERIFY(!prefs().getRawInt(QStringLiteral("saveClosingTime")));
    QVERIFY(waitUntil([&] { return host.scope.switchButtonBloc().state()->online; }));
  }

  void closingAsksFirst() {
    QCoro::waitFor(prefs().setEstatusRestaurante(true));
    // success(false) is no refusal: the value is the state the backend reports, here closed.
    fake_.switchAnswer = ApiResult<bool>::success(false);
    // The delay leaves time to read the label between the click on "Desconectar" and the answer.
    fake_.delayMs = 80;
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));

    // "Cancelar", and a tap outside, change nothing.
    s.tap();
    QCOMPARE(host.names().last(), QStringLiteral("disconnect"));
    QCOMPARE(alertText(host), QStringLiteral("Desconexión temporal | Usa esta opción cuando quieras desconectarte de "
                                             "manera temporal para evitar recibir pedidos.\nConéctate nuevamente cuando "
                                             "estés listo.\n\n¿Estás seguro de que deseas continuar?"));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
    QCOMPARE(host.names(), QStringList{"home"});
    s.tap();
    // The point (3, 3) of the widget around the dialog's content lies in its corner, away from the
    // dialog.
    QTest::mouseClick(host.nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(host.names(), QStringList{"home"});
    // 100 ms outlasts the 80 ms answer, so a request wrongly sent by either dismissal would have
    // been answered before the label is read.
    QTest::qWait(100);
    QVERIFY(fake_.calls.isEmpty());
    QCOMPARE(s.label(), QStringLiteral("ABIERTO: "));

    // "Desconectar" closes the dialog at once; the switch shows on until the answer.
    s.tap();
    // Taken before the click, so the closing time stored later cannot be smaller. An absent one
    // reads as 0 and fails the check.
    const qint64 before = UserPreferencesRepositoryImpl::nowMillis();
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("desconectar")), Qt::LeftButton);
    QCOMPARE(host.names(), QStringList{"home"});
    QCOMPARE(s.label(), QStringLiteral("ABIERTO: "));
    QVERIFY(waitUntil([&] { return !s.callbacks.isEmpty(); }));
    QCOMPARE(fake_.calls, QStringList{"switchMode 57 0"});
    QCOMPARE(s.callbacks, QList<bool>{false});
    QVERIFY(waitUntil([&] { return s.ready(); }));
    QCOMPARE(s.label(), QStringLiteral("CERRADO: "));
    QVERIFY(prefs().getRawInt(QStringLiteral("saveClosingTime")).value_or(0) >= before);
  }

  void refusalShowsTheAlert_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("active orders") << kActiveOrders;
    QTest::newRow("offline") << "Actualmente no tienes conexion a internet";
    QTest::newRow("server") << "Error de servidor";
  }
  void refusalShowsTheAlert() {
    QFETCH(QString, failure);
    QCoro::waitFor(prefs().setEstatusRestaurante(true));
    fake_.switchAnswer = ApiResult<bool>::failure(failure);
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    s.tap();
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("desconectar")), Qt::LeftButton);
    // The confirmation is gone as soon as its button is clicked, so a second name here is the
    // alert's, above "home".
    QVERIFY(waitUntil([&] { return host.names().size() == 2; }));
    QCOMPARE(alertText(host), QStringLiteral("Importante | ") + failure);
    QVERIFY(s.callbacks.isEmpty());
    QCOMPARE(s.label(), QStringLiteral("ABIERTO: "));
    QVERIFY(!prefs().getRawInt(QStringLiteral("saveClosingTime")));
  }

  // No answer (the backend out of reach while the internet is not): said as a refusal is,
  // and nothing changes.
  void requestErrorIsSaidAndChangesNothing() {
    // The request throws instead of returning a failed ApiResult. The switch starts closed, so the
    // tap opens no confirmation, and the second route can only be the alert.
    fake_.switchThrows = true;
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    s.tap();
    QVERIFY(waitUntil([&] { return host.names().size() == 2; }));
    QCOMPARE(alertText(host), QStringLiteral("Importante | El servidor no respondió."));
    // One call exactly: the error must not set off a second attempt.
    QCOMPARE(fake_.calls.size(), 1);
    QVERIFY(s.callbacks.isEmpty());
    QCOMPARE(s.label(), QStringLiteral("CERRADO: "));
  }

  // The backend answers a state other than the one asked for: the switch shows the backend's.
  void showsTheBackendsState() {
    fake_.switchAnswer = ApiResult<bool>::success(false);
    PageHost host;
    SwitchOnPage s(host, fake_);
    QVERIFY(waitUntil([&] { return s.ready(); }));
    s.tap();
    QVERIFY(waitUntil([&] { return !s.callbacks.isEmpty(); }));
    // The tap asked for true; the callback must carry the answer, false.
    QCOMPARE(s.callbacks, QList<bool>{false});
    QVERIFY(waitUntil([&] { return s.ready(); }));
    QCOMPARE(s.label(), QStringLiteral("CERRADO: "));
    QVERIFY(!prefs().getRawInt(QStringLiteral("saveClosingTime")));  // not a closing
  }

  void twoSwitchesDoNotFollowEachOther() {
    PageHost host;
    SwitchOnPage a(host, fake_);
    auto* b = new SwitchButtonPage(prefs(), [](bool) {}, fake_.services(), a.page);
    b->move(40, 120);
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    QVERIFY(waitUntil([&] { return a.ready() && b->view() == SwitchButtonPage::View::Switch; }));
    a.tap();
    QVERIFY(waitUntil([&] { return !a.callbacks.isEmpty(); }));
    // Waits for b to be settled again before its position is read, in case the change made through
    // a set it checking.
    QVERIFY(waitUntil([&] { return b->view() == SwitchButtonPage::View::Switch; }));
    QVERIFY(!b->online());
  }

  void sheetRows() {
    QList<bool> seen;
    BottomSheetSwitch row(true, [&](bool v) { seen << v; });
    row.show();
    QVERIFY(row.control()->isChecked());
    QTest::mouseClick(row.control(), Qt::LeftButton);
    QCOMPARE(seen, QList<bool>{false});
    // The row's own value and the control must agree after the click.
    QVERIFY(!row.switchValue() && !row.control()->isChecked());

    QList<bool> checks;
    BottomSheetCheck check(false, [&](bool v) { checks << v; });
    check.show();
    QTest::mouseClick(check.control(), Qt::LeftButton);
    QTest::mouseClick(check.control(), Qt::LeftButton);
    QCOMPARE(checks, (QList<bool>{true, false}));
    QVERIFY(!check.checkValue());
  }

  void slides() {
    QWidget holder;
    holder.resize(400, 600);
    auto* downChild = new QWidget;
    auto* down = new AnimatedSomethingPushDownPage(downChild, -480, 0, 500, &holder);
    auto* upChild = new QWidget;
    auto* up = new AnimatedSomethingPushUpPage(upChild, 0, -480, 500, &holder);
    down->resize(400, 300);
    up->setGeometry(0, 300, 400, 300);
    // Before it is shown, the slide already stands at its start offset.
    QCOMPARE(down->transladar(), -480.0);
    holder.show();
    QCOMPARE(downChild->y(), -480);
    // The exact comparison of doubles requires each slide to end on its end value itself, not
    // close to it. The limit of 2000 ms leaves ample room for a 500 ms slide.
    QVERIFY(waitUntil([&] { return down->transladar() == 0.0 && up->transladar() == -480.0; }, 2000));
    QCOMPARE(downChild->geometry(), QRect(0, 0, 400, 300));
    QCOMPARE(upChild->y(), -480);
  }

  void logoRocksWithinItsRange() {
    LogoZorpAnimatedPage logo;
    logo.show();
    double lo = 0, hi = 0, first = 0;
    bool sawZero = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 900) {
      QTest::qWait(5);
      const double a = logo.vibrar();
      // Keeps the first angle sampled that is not 0; its sign tells which way the logo sets off.
      if (first == 0 && a != 0) first = a;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      // Zero counts only once the angle has passed 0.1, so the rest before the first move is not
      // taken for a swing back through the middle.
      if (hi > 0.1 && std::abs(a) < 0.05) sawZero = true;
    }
    QVERIFY(first > 0);  // the first move is to +0.2
    // The 1e-9 allows for rounding in the computed angle.
    QVERIFY(lo >= -0.2 - 1e-9 && hi <= 0.2 + 1e-9);
    QVERIFY(hi > 0.15 && lo < -0.15);
    QVERIFY(sawZero);
    QVERIFY(logo.isRunning());
  }

  void logoRepaintsAloneAndOnlyWhenItMoves() {
    // On a white page: a frame repaints the logo over a background of its own, never the
    // page below it, only when the angle it draws has changed since its last paint, and at
    // most about 30 times a second.
    QWidget page;
    ui::paintWhite(&page);
    auto* logo = new LogoZorpAnimatedPage(&page);
    page.resize(300, 120);
    logo->move(20, 20);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Lets the paints that come with showing the window go by before the filters start counting.
    QTest::qWait(50);
    // One filter watches both widgets and tells them apart by the receiver. Angles are kept as
    // whole hundredths, so 0.2 becomes 20 and -0.2 becomes -20, and two paints can be compared
    // exactly.
    struct Paints : QObject {
      QObject* logo = nullptr;
      int page = 0;
      QList<long> steps;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
          if (o == logo)
            steps << std::lround(static_cast<LogoZorpAnimatedPage*>(o)->vibrar() / 0.01);
          else
            ++page;
        }
        // False passes the event on, so the widgets still paint while they are watched.
        return false;
      }
    } paints;
    paints.logo = logo;
    page.installEventFilter(&paints);
    logo->installEventFilter(&paints);
    QElapsedTimer watched;
    watched.start();
    QTest::qWait(600);
    const qint64 ms = watched.elapsed();
    QCOMPARE(paints.page, 0);
    // Without a minimum, a logo that never painted would pass the checks below.
    QVERIFY2(paints.steps.size() >= 6, qPrintable(QString::number(paints.steps.size())));
    // The bound uses the time measured, since qWait may overrun its 600 ms. The 2 extra allow for
    // paints at the two ends of the span.
    QVERIFY2(paints.steps.size() <= ms / LogoZorpAnimatedPage::kFrameMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.steps.size()).arg(ms)));
    // Only neighbours must differ; the same angle comes round again as the logo swings back.
    for (int i = 1; i < paints.steps.size(); ++i) QVERIFY(paints.steps.at(i) != paints.steps.at(i - 1));
    // Its background is the page's.
    const QImage shot = logo->grab().toImage();
    // Grabbing paints the logo as well, so it comes after the counts have been checked.
    for (const QPoint& corner : {QPoint(1, 1), QPoint(shot.width() - 2, shot.height() - 2)})
      QCOMPARE(shot.pixelColor(corner), QColor(Qt::white));
  }

  // Covered (the dashboard below another page), it wakes nothing; shown again, it rocks on.
  void logoRestsWhileHidden() {
    QWidget page;
    auto* logo = new LogoZorpAnimatedPage(&page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(logo->isRunning());
    logo->hide();
    // Read with no wait between: hiding must stop the animation at once, and showing must start it
    // again at once.
    QVERIFY(!logo->isRunning());
    logo->show();
    QVERIFY(logo->isRunning());
    const double before = logo->vibrar();
    QVERIFY(waitUntil([&] { return logo->vibrar() != before; }));
  }

  void alertThatCannotBeDismissed() {
    PageHost host;
    host.nav->push(new QWidget, QStringLiteral("home"));
    // The last argument makes the alert refuse both a tap outside and maybePop(), leaving its
    // button as the way out. The second alert below omits it and closes on a tap outside.
    muestraAlerta(host.top(), QStringLiteral("Aviso"), QStringLiteral("<b>Pedido</b> & más"), {}, false);
    QCOMPARE(host.names().size(), 2);
    QCOMPARE(alertText(host), QStringLiteral("Aviso | <b>Pedido</b> & más"));
    // Plain text shows the tags and the ampersand as they were written, where rich text would
    // interpret them.
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->textFormat(), Qt::PlainText);
    QTest::mouseClick(host.top()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!host.nav->maybePop());
    QCOMPARE(host.names().size(), 2);
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QCOMPARE(host.names(), QStringList{"home"});

    muestraAlerta(host.top(), QStringLiteral("Aviso"), QStringLiteral("Se cierra"));
    QTest::mouseClick(host.top()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(host.names(), QStringList{"home"});
  }

  void waitDialogClosesWithOnePop() {
    PageHost host;
    host.nav->push(new QWidget, QStringLiteral("home"));
    mostrarLoading(host.top());
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Espere..."));
    QTest::mouseClick(host.top()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!host.nav->maybePop());
    // pop() closes what maybePop() has just refused to, so the code that opened the wait dialog
    // can end it with a single call.
    QVERIFY(host.nav->pop());
    QCOMPARE(host.names(), QStringList{"home"});
    mostrarLoading(host.top(), QStringLiteral("Procesando..."));
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Procesando..."));
  }

  void copyShowsTheMessageForTwoSeconds() {
    PageHost host;
    host.nav->push(new QWidget, QStringLiteral("home"));
    copyToClipboard(host.top(), QStringLiteral("*Taquería*\nhttps://x"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("*Taquería*\nhttps://x"));
    // Looks the message up afresh at each call, so no pointer is held to a widget that may have
    // been deleted.
    auto message = [&] { return host.nav->findChild<QWidget*>(QStringLiteral("floatingMessage")); };
    QVERIFY(message() && message()->isVisible());
    QTest::qWait(1500);
    QVERIFY(message());
    // With the 1500 ms already waited, the message has to go between about 1.5 and 3 seconds after
    // the copy.
    QVERIFY(waitUntil([&] { return !message(); }, 1500));
  }

 private:
  // Optional, so that init() and cleanup() can build and destroy it around each test while the
  // test object lives on.
  std::optional<TempPreferences> temp_;
  FakeServices fake_;
};

// Supplies main() with the application object widgets need. The .moc is included below because the
// Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(ShellControlsTest)
#include "shell_controls_test.moc"
