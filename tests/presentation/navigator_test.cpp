// The navigator's stack: pages and dialog routes, results, replacement, removal, coverage.
#include "presentation/framework/navigator.h"
#include "presentation/ui/dialogs.h"

#include "support/test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testing_support::waitUntil;

namespace {

QWidget* page(const QString& name) {
  auto* w = new QLabel(name);
  w->setObjectName(name);
  return w;
}

// Each builder keeps the argument it was pushed with in the widget's "arg" property, so a test can
// read on the content what the route was given. The lambda copies the pointer n, which stays valid
// after the loop because it points to a string literal.
RouteTable table() {
  RouteTable t;
  for (const char* n : {"a", "b", "c"})
    t.emplace_back(QString::fromLatin1(n), [n](const QVariant& arg) {
      QWidget* w = page(QString::fromLatin1(n));
      w->setProperty("arg", arg);
      return w;
    });
  return t;
}

// Each test starts from a new 800 x 600 navigator holding the single route "a", so depths count
// from 1 and no test sees another's stack.
class NavigatorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Navigator> nav;

 private slots:
  void init() {
    nav = std::make_unique<Navigator>();
    nav->resize(800, 600);
    nav->setRouteTable(table());
    // Shown before any test runs, because a child widget's isVisible() is false while its window
    // is hidden.
    nav->show();
    nav->pushNamed("a");
  }
  void cleanup() { nav.reset(); }

  void pushAndPopCarryTheResult() {
    RouteResult r = nav->pushNamed("b", QStringLiteral("arg-b"));
    QCOMPARE(nav->routeNames(), (QStringList{"a", "b"}));
    QCOMPARE(nav->top()->argument().toString(), QStringLiteral("arg-b"));
    QCOMPARE(nav->top()->content()->property("arg").toString(), QStringLiteral("arg-b"));
    QVERIFY(!r.isDone());
    QVERIFY(nav->pop(42));
    QCOMPARE(nav->routeNames(), (QStringList{"a"}));
    // Waited for rather than checked at once, so the test holds even if the result arrives after
    // pop() has returned.
    QVERIFY(waitUntil([&] { return r.isDone(); }));
    QCOMPARE(r.value().toInt(), 42);
    // The last route stays.
    QVERIFY(!nav->pop());
    QCOMPARE(nav->depth(), 1);
  }

  void aResultCanBeAwaited() {
    QVariant got;
    // The pointers are parameters, not captures: a coroutine's frame copies its parameters, while
    // captures would die with this temporary lambda at the end of the statement. The task starts
    // at once and runs to its co_await, so "b" is on the stack before the pop below.
    auto task = [](Navigator* n, QVariant* out) -> QCoro::Task<> {
      *out = co_await n->pushNamed("b");
    }(nav.get(), &got);
    nav->pop(QStringLiteral("done"));
    QVERIFY(waitUntil([&] { return got.isValid(); }));
    QCOMPARE(got.toString(), QStringLiteral("done"));
  }

  void dialogsArePoppedLikePages() {
    mostrarLoading(nav->top()->content(), QStringLiteral("Procesando..."));
    QCOMPARE(nav->depth(), 2);
    QCOMPARE(nav->top()->kind(), Route::Kind::Dialog);
    // The page under a dialog stays visible and current-but-covered is false: a dialog is no page.
    Route* pageRoute = nav->routes().first();
    QVERIFY(pageRoute->content()->isVisible());
    QVERIFY(!pageRoute->isCoveredByPage());
    QVERIFY(!pageRoute->isCurrent());
    // The wait dialog ignores the back action and a tap outside; one pop closes it.
    QVERIFY(!nav->maybePop());
    // (2, 2) is a corner of the widget around the dialog, away from its content, so the click
    // lands on the barrier.
    QTest::mouseClick(nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(nav->depth(), 2);
    QVERIFY(nav->pop());
    QCOMPARE(nav->depth(), 1);
    QVERIFY(pageRoute->isCurrent());
  }

  void aDismissibleAlertClosesOnTheBarrierAndItsButton() {
    muestraAlerta(nav->top()->content(), QStringLiteral("Importante"), QStringLiteral("<b>texto</b>"));
    QCOMPARE(nav->depth(), 2);
    auto* message = nav->top()->content()->findChild<QLabel*>("dialogMessage");
    QVERIFY(message);
    // Plain text shows the tags of "<b>texto</b>" as typed instead of rendering them.
    QCOMPARE(message->textFormat(), Qt::PlainText);
    QTest::mouseClick(nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(nav->depth(), 1);

    // With false as the last argument neither the barrier nor the back action closes the alert;
    // its button does.
    muestraAlerta(nav->top()->content(), QStringLiteral("Importante"), QStringLiteral("x"), {}, false);
    QTest::mouseClick(nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!nav->maybePop());
    QCOMPARE(nav->depth(), 2);
    auto* ok = nav->top()->content()->findChild<QPushButton*>();
    QCOMPARE(ok->text(), QStringLiteral("Entiendo"));
    ok->click();
    QCOMPARE(nav->depth(), 1);
  }

  void replaceAndRemoveAll() {
    nav->pushNamed("b");
    RouteResult replaced = RouteResult::completed();
    nav->pushReplacementNamed("c", {}, QStringLiteral("gone"));
    QCOMPARE(nav->routeNames(), (QStringList{"a", "c"}));
    nav->pushNamed("b");
    // With no predicate every earlier route goes, the first "a" included: a, c, b becomes a new
    // "a" alone.
    nav->pushNamedAndRemoveUntil("a");
    QCOMPARE(nav->routeNames(), (QStringList{"a"}));
    // Keeping routes below a predicate.
    nav->pushNamed("b");
    nav->pushNamed("c");
    // Removal runs from the top and stops at the first match: "c" goes, "b" and the "a" below it
    // stay, and a new "c" lands on top.
    nav->pushNamedAndRemoveUntil("c", [](Route* r) { return r->name() == "b"; });
    QCOMPARE(nav->routeNames(), (QStringList{"a", "b", "c"}));
  }

  void pagesKnowWhetherTheyAreCoveredOrOnTop() {
    Route* a = nav->top();
    QSignalSpy spy(a, &Route::stateChanged);
    QVERIFY(a->isCurrent());
    QVERIFY(!a->isCoveredByPage());
    nav->pushNamed("b");
    QVERIFY(!a->isCurrent());
    QVERIFY(a->isCoveredByPage());
    QVERIFY(!a->content()->isVisible());
    QVERIFY(a->isActive());
    // Losing the top and being covered come as one signal, not two; the pop adds one more.
    QCOMPARE(spy.count(), 1);
    nav->pop();
    QVERIFY(a->isCurrent());
    QVERIFY(a->content()->isVisible());
    QCOMPARE(spy.count(), 2);
  }

  void anUnknownNameOpensNothing() {
    RouteResult r = nav->pushNamed("nope");
    // The result is already done, so a caller awaiting it does not hang.
    QVERIFY(r.isDone());
    QCOMPARE(nav->depth(), 1);
  }

  void postFrameCallbacksRunAfterTheNextFrame() {
    int ran = 0;
    nav->addPostFrameCallback([&] { ++ran; });
    nav->addPostFrameCallback([&] { ++ran; });
    QCOMPARE(ran, 0);
    QVERIFY(waitUntil([&] { return ran == 2; }));
    // Also while the navigator is hidden.
    nav->hide();
    nav->addPostFrameCallback([&] { ++ran; });
    // A hidden widget gets no paint events, so the callbacks cannot depend on painting alone.
    QVERIFY(waitUntil([&] { return ran == 3; }));
  }

  void aBottomSheetTakesItsShareOfTheHeight() {
    auto* sheet = new QLabel("sheet");
    nav->showBottomSheet(sheet, true, 0.7);
    QCOMPARE(nav->top()->kind(), Route::Kind::BottomSheet);
    // 0.7 of the 600-pixel height is 420. The sheet spans 180 to 599, as QRect::bottom() is top +
    // height - 1.
    QCOMPARE(sheet->height(), 420);
    QCOMPARE(sheet->geometry().bottom(), 599);
    QVERIFY(nav->maybePop());
    QCOMPARE(nav->depth(), 1);
  }
};

}  // namespace

QTEST_MAIN(NavigatorTest)
#include "navigator_test.moc"
