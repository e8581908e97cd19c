// The list views: the lazy column that builds only the rows on screen (with reordering, keyed
// rows updated in place, pinned section headers and rows that stay built).
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/reorderable_list.h"
#include "presentation/widgets/swipe_row.h"

#include "support/test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testing_support::waitUntil;

namespace {

// A row of a given height that says which index it shows.
QWidget* row(int index, int height) {
  auto* w = new QLabel(QStringLiteral("fila %1").arg(index));
  w->setObjectName(QStringLiteral("row%1").arg(index));
  w->setFixedHeight(height);
  return w;
}

struct ListHost {
  explicit ListHost(int count, std::function<int(int)> height = [](int) { return 50; }, QSize size = {400, 300}) {
    list = new ReorderableList(&window);
    list->setRowBuilder([height, this](int i) {
      ++built;
      return row(i, height(i));
    });
    list->setCount(count);
    list->setLongPressDuration(120);
    window.resize(size);
    list->setGeometry(QRect(QPoint(), size));
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
  }
  bool exposed = false;
  QWidget window;
  ReorderableList* list;
  int built = 0;
};

// A column of rows 50 high in a 400 x 300 window; the builder counts what it builds.
struct ColumnHost {
  explicit ColumnHost(std::function<QWidget*(int)> make) {
    column = new LazyColumn(&window);
    column->setRowBuilder([this, make](int i) {
      ++built;
      return make(i);
    });
    window.resize(400, 300);
    column->setGeometry(0, 0, 400, 300);
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
  }
  QScrollBar* bar() const { return column->verticalScrollBar(); }
  bool exposed = false;
  QWidget window;
  LazyColumn* column;
  int built = 0;
};

// A row whose height changes when told.
class GrowingRow : public QWidget {
 public:
  int height = 50;
  QSize sizeHint() const override { return {100, height}; }
  void grow(int h) {
    height = h;
    updateGeometry();
  }
};

}  // namespace

class ListWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void buildsOnlyTheRowsOnScreen() {
    ListHost host(1000, [](int i) { return 40 + (i % 5) * 20; });
    QVERIFY2(host.list->builtRowCount() < 30, qPrintable(QString::number(host.list->builtRowCount())));
    QVERIFY(host.list->rowWidget(0));
    QVERIFY(!host.list->rowWidget(500));
    // The last row, scrolled to, sits at the bottom with the rows around it and no others.
    QWidget* last = host.list->ensureRowVisible(999);
    QVERIFY(last);
    QCOMPARE(last->objectName(), QStringLiteral("row999"));
    QVERIFY(host.list->viewport()->rect().contains(last->geometry()));
    QVERIFY(host.list->builtRowCount() < 30);
    QCOMPARE(host.list->rowAt(last->geometry().center()), 999);
    // Every row was built once at most per trip: not a thousand.
    QVERIFY(host.built < 80);
  }

  void measuredHeightsKeepTheRowsOnScreenStill() {
    // Estimates (the first rows are short) turn into measures (later rows are tall) while
    // scrolling: the row at the top stays where it is.
    ListHost host(400, [](int i) { return i < 10 ? 30 : 90; });
    QScrollBar* bar = host.list->verticalScrollBar();
    bar->setValue(2000);
    const int top = host.list->rowAt(QPoint(10, 5));
    QVERIFY(top > 0);
    const int y = host.list->rowWidget(top)->y();
    host.list->rebuildRows();
    QCOMPARE(host.list->rowAt(QPoint(10, 5)), top);
    QCOMPARE(host.list->rowWidget(top)->y(), y);
  }

  void aViewAtTheEndStaysThereUntilRowsCome() {
    // Short rows first: the end is first reached on estimates that are too short.
    ListHost host(400, [](int i) { return i < 10 ? 30 : 90; });
    QScrollBar* bar = host.list->verticalScrollBar();
    bar->setValue(bar->maximum());
    QWidget* last = host.list->rowWidget(399);
    QVERIFY(last);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(last->geometry().bottom() + 1, host.list->viewport()->height());
    // Rows added at the end (a list that loads more at its end) leave the view where it is.
    const int y = last->y();
    host.list->setCount(410);
    QCOMPARE(host.list->rowWidget(399), last);
    QCOMPARE(last->y(), y);
    QVERIFY(bar->maximum() > bar->value());
  }

  void dropPositions_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("pointerY");  // where the row is dropped, as the pointer's place
    QTest::addColumn<int>("reported");  // -1: no move reported
    // Rows 0..2 are 50 high at 0, 50, 100; lifted by their middle.
    QTest::newRow("first of three to the end sends 3") << 0 << 140 << 3;
    QTest::newRow("last of three to the top sends 0") << 2 << 5 << 0;
    QTest::newRow("second to the top sends 0") << 1 << 10 << 0;
    QTest::newRow("first below the second sends 2") << 0 << 65 << 2;
    QTest::newRow("dropped where it was: nothing") << 1 << 70 << -1;
  }
  void dropPositions() {
    QFETCH(int, from);
    QFETCH(int, pointerY);
    QFETCH(int, reported);
    ListHost host(3);
    QSignalSpy moved(host.list, &ReorderableList::reorderRequested);
    host.list->beginDrag(from, from * 50 + 25);
    QVERIFY(host.list->isDragging());
    host.list->dragTo(pointerY);
    host.list->endDrag();
    QVERIFY(!host.list->isDragging());
    if (reported < 0) {
      QCOMPARE(moved.count(), 0);
    } else {
      QCOMPARE(moved.count(), 1);
      QCOMPARE(moved.at(0).at(0).toInt(), from);
      QCOMPARE(moved.at(0).at(1).toInt(), reported);
    }
    // The list never moves a row by itself: its owner rebuilds it with new data.
    for (int i = 0; i < 3; ++i) QCOMPARE(host.list->rowWidget(i)->y(), i * 50);
  }

  void longPressLiftsTheRowAndTheMouseMovesIt() {
    ListHost host(5);
    QSignalSpy moved(host.list, &ReorderableList::reorderRequested);
    QWidget* first = host.list->rowWidget(0);
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(30, 25));
    QVERIFY(waitUntil([&] { return host.list->isDragging(); }, 2000));
    QCOMPARE(host.list->dragIndex(), 0);
    QCOMPARE(host.list->proxyOpacity(), 0.8);
    // Raised: the shadow grows to elevation 10 within 200 ms.
    QVERIFY(waitUntil([&] { return host.list->proxyElevation() >= 10.0; }, 1000));
    // The pointer moves down the list (the lifted row's pressed widget keeps getting it); the
    // others open a gap where it would land.
    auto at = [&](int y) { return first->mapFromGlobal(host.list->viewport()->mapToGlobal(QPoint(30, y))); };
    for (int y = 30; y <= 165; y += 15) QTest::mouseMove(first, at(y));
    QCOMPARE(host.list->dropSlot(), 3);
    QCOMPARE(host.list->rowWidget(1)->y(), 0);
    QCOMPARE(host.list->rowWidget(3)->y(), 100);
    QCOMPARE(host.list->rowWidget(4)->y(), 200);
    QTest::mouseRelease(first, Qt::LeftButton, {}, at(165));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 0);
    QCOMPARE(moved.at(0).at(1).toInt(), 4);
  }

  void aQuickPressOrASwipeIsNotADrag() {
    ListHost host(3);
    host.list->setRowBuilder([](int i) {
      auto* content = new QWidget;
      content->setFixedHeight(50);
      auto* b = new QPushButton(QStringLiteral("Editar"), content);
      b->setObjectName(QStringLiteral("edit%1").arg(i));
      b->setGeometry(300, 10, 80, 30);
      auto* swipe = new SwipeRow(content);
      swipe->setBackground(SwipeRow::Direction::EndToStart, {Qt::red, {}, QStringLiteral("ELIMINAR")});
      return swipe;
    });
    auto* button = host.list->findChild<QPushButton*>(QStringLiteral("edit1"));
    QVERIFY(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTest::qWait(200);
    QVERIFY(!host.list->isDragging());

    // A sideways drag is the row's swipe, not a reorder.
    auto* swipe = qobject_cast<SwipeRow*>(host.list->rowWidget(1));
    QSignalSpy swiped(swipe, &SwipeRow::swiped);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 15));
    for (int dx = 10; dx <= 260; dx += 10) QTest::mouseMove(button, QPoint(40 - dx, 15));
    QTest::qWait(200);
    QVERIFY(!host.list->isDragging());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40 - 260, 15));
    QCOMPARE(swiped.count(), 1);
    QCOMPARE(clicked.count(), 1);
  }

  void newDataDuringADragWaitsForTheDrop() {
    ListHost host(3);
    QWidget* before = host.list->rowWidget(2);
    host.list->beginDrag(0, 25);
    host.list->rebuildRows();
    QCOMPARE(host.list->rowWidget(2), before);
    host.list->endDrag();
    QVERIFY(waitUntil([&] { return host.list->rowWidget(2) != before; }));
  }

  void keyedRowsKeepTheirWidgetsAndTheirPlace() {
    QStringList keys;
    QHash<QString, QString> texts;
    for (int i = 0; i < 200; ++i) {
      keys << QStringLiteral("k%1").arg(i);
      texts[keys.last()] = keys.last();
    }
    QStringList shown = keys;
    ColumnHost host([&](int i) {
      auto* w = new QLabel(texts.value(shown.value(i)));
      w->setFixedHeight(50);
      return w;
    });
    QSet<QString> refused;
    host.column->setRowUpdater([&](int i, QWidget* w) {
      if (refused.contains(shown.value(i))) return false;
      static_cast<QLabel*>(w)->setText(texts.value(shown.value(i)));
      return true;
    });
    host.column->setKeys(shown);
    QVERIFY(host.exposed);
    host.bar()->setValue(50 * 50);
    QWidget* row50 = host.column->rowWidget(50);
    QPointer<QWidget> row51 = host.column->rowWidget(51);
    QVERIFY(row50 && row51);
    const int y50 = row50->y();

    // Three new rows at the top, one row above the screen and one on it gone, one changed.
    shown = QStringList{"n0", "n1", "n2"} + keys;
    shown.removeAll(QStringLiteral("k10"));
    shown.removeAll(QStringLiteral("k51"));
    texts[QStringLiteral("k52")] = QStringLiteral("cambiada");
    host.built = 0;
    host.column->setKeys(shown);
    QCOMPARE(host.column->count(), 201);
    QCOMPARE(host.column->rowWidget(52), row50);  // k50 moved down by two
    QCOMPARE(row50->y(), y50);                    // and stays where it was on screen
    QCOMPARE(static_cast<QLabel*>(host.column->rowWidget(53))->text(), QStringLiteral("cambiada"));
    QCOMPARE(host.built, 1);  // only the row that came into view where k51 was
    QTRY_VERIFY(!row51);  // the row whose key went is deleted
    QCOMPARE(host.column->indexOf(row50), 52);
    QCOMPARE(host.column->keyOf(52), QStringLiteral("k50"));

    // A row its updater declines is built again.
    refused << QStringLiteral("k50");
    texts[QStringLiteral("k50")] = QStringLiteral("otra");
    host.column->setKeys(shown);
    QVERIFY(host.column->rowWidget(52) != row50);
    QCOMPARE(static_cast<QLabel*>(host.column->rowWidget(52))->text(), QStringLiteral("otra"));

    // At the very top, new rows show above the old ones.
    host.bar()->setValue(0);
    shown.prepend(QStringLiteral("nuevo"));
    texts[QStringLiteral("nuevo")] = QStringLiteral("nuevo");
    host.column->setKeys(shown);
    QCOMPARE(static_cast<QLabel*>(host.column->rowWidget(0))->text(), QStringLiteral("nuevo"));
    QCOMPARE(host.column->rowWidget(0)->y(), 0);

    // Without reordering a long press lifts nothing.
    host.column->setLongPressDuration(50);
    QTest::mousePress(host.column->rowWidget(1), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(150);
    QVERIFY(!host.column->isDragging());
    QTest::mouseRelease(host.column->rowWidget(1), Qt::LeftButton, {}, QPoint(20, 20));
  }

  void aRowThatChangesHeightMovesTheOthers() {
    ColumnHost host([](int) { return new GrowingRow; });
    host.column->setCount(50);
    QVERIFY(host.exposed);
    auto* first = static_cast<GrowingRow*>(host.column->rowWidget(0));
    QCOMPARE(host.column->rowWidget(1)->y(), 50);
    first->grow(120);
    QTRY_COMPARE(host.column->rowWidget(1)->y(), 120);
    QCOMPARE(first->height, first->QWidget::height());
    // Further down, a row above the first one on screen grows: what is on screen stays.
    host.bar()->setValue(1000);
    const int top = host.column->rowAt(QPoint(10, 5));
    QWidget* topRow = host.column->rowWidget(top);
    const int y = topRow->y();
    static_cast<GrowingRow*>(host.column->rowWidget(top - 1))->grow(200);
    QTest::qWait(20);
    QCOMPARE(host.column->rowWidget(top), topRow);
    QCOMPARE(topRow->y(), y);
  }

  void headersPinWhileTheirSectionScrolls() {
    // Sections of a 40-high header and ten 50-high rows: 540 each, headers at 0, 11, 22.
    ColumnHost host([](int i) {
      auto* w = new QLabel(QStringLiteral("fila %1").arg(i));
      w->setFixedHeight(i % 11 == 0 ? 40 : 50);
      return w;
    });
    QSignalSpy pinned(host.column, &LazyColumn::pinnedChanged);
    host.column->setCount(33);
    host.column->setHeaderRows({22, 0, 11});
    QVERIFY(host.exposed);
    QCOMPARE(host.column->pinnedHeader(), -1);

    host.bar()->setValue(200);
    QCOMPARE(host.column->pinnedHeader(), 0);
    QCOMPARE(host.column->rowWidget(0)->y(), 0);
    QCOMPARE(host.column->rowWidget(0)->property("pinned").toBool(), true);
    QCOMPARE(pinned.count(), 1);
    // Near the section's end the next section pushes it up.
    host.bar()->setValue(540 - 40 + 10);
    QCOMPARE(host.column->rowWidget(0)->y(), -10);
    // Deep in the second section its header stays built and pinned, far from its place.
    host.bar()->setValue(1000);
    QCOMPARE(host.column->pinnedHeader(), 11);
    QVERIFY(host.column->rowWidget(11));
    QCOMPARE(host.column->rowWidget(11)->y(), 0);
    QCOMPARE(host.column->rowWidget(11)->property("pinned").toBool(), true);
    host.bar()->setValue(0);
    QCOMPARE(host.column->pinnedHeader(), -1);
    QCOMPARE(host.column->rowWidget(0)->y(), 0);
    QCOMPARE(host.column->rowWidget(0)->property("pinned").toBool(), false);
  }

  void aSwipeWaitingForItsAnswerOutlivesRebuildsAndScrolls() {
    auto answer = std::make_shared<RouteResult::State>();
    ColumnHost host([&](int i) {
      auto* content = new QLabel(QStringLiteral("fila %1").arg(i));
      content->setFixedHeight(50);
      auto* swipe = new SwipeRow(content);
      swipe->setBackground(SwipeRow::Direction::EndToStart, {Qt::red, {}, QStringLiteral("ARCHIVAR")});
      swipe->setConfirm([answer](SwipeRow::Direction) { return RouteResult(answer); });
      return swipe;
    });
    host.column->setCount(500);
    QVERIFY(host.exposed);
    QPointer<SwipeRow> swiped = qobject_cast<SwipeRow*>(host.column->rowWidget(1));
    QSignalSpy dismissed(swiped.data(), &SwipeRow::dismissed);
    swiped->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(swiped->isAwaitingConfirmation());
    host.column->rebuildRows();
    host.bar()->setValue(host.bar()->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(swiped);
    answer->complete(true);
    QCOMPARE(dismissed.count(), 1);
    // Once answered it goes like any other row.
    host.bar()->setValue(host.bar()->maximum() / 2);
    QTRY_VERIFY(!swiped);
  }

  // A row marked to stay (a search field at the head of its results) is neither deleted far
  // off screen nor built again with the others: it keeps its text and its focus.
  void aRowMarkedToStayIsNeverBuiltAgain() {
    QPointer<QLineEdit> field;
    int fields = 0;
    ColumnHost host([&](int i) -> QWidget* {
      if (i > 0) return row(i, 50);
      ++fields;
      field = new QLineEdit;
      LazyColumn::keepBuilt(field);
      return field;
    });
    host.column->setCount(500);
    QVERIFY(host.exposed);
    QVERIFY(field);
    field->setFocus();
    field->setText(QStringLiteral("centro"));
    host.bar()->setValue(host.bar()->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(host.column->builtRowCount() < 30);
    host.column->rebuildRows();
    host.bar()->setValue(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(field);
    QCOMPARE(fields, 1);
    QCOMPARE(host.column->rowWidget(0), field.data());
    QCOMPARE(field->text(), QStringLiteral("centro"));
    QCOMPARE(host.window.focusWidget(), field.data());
    // Gone from the data, it goes.
    host.column->setCount(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!field);
  }
};

QTEST_MAIN(ListWidgetsTest)
#include "list_widgets_test.moc"
