// The kit's behaviour that every page shares: the keys of a dialog and of a form page (Enter
// presses the main button, Escape the cancel button, Tab goes as the page reads), the focus
// mark of a button reached with the keyboard and none after a click, the label that breaks a
// word too long for its width, and the theme's look on controls that bring none.
#include "pages/page_host.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace testing_support;

namespace {

// How many pixels of a picture are the focus colour.
int focusPixels(QWidget* w) {
  const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - theme::focus.red()) < 24 && std::abs(c.green() - theme::focus.green()) < 24 &&
          std::abs(c.blue() - theme::focus.blue()) < 24)
        ++n;
    }
  return n;
}

void press(QWidget* target, Qt::Key key) {
  QTest::keyClick(target ? target : QApplication::focusWidget(), key);
  QCoreApplication::processEvents();
}

}  // namespace

class KitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { theme::applyApplicationStyle(); }
  void init() { temp_.emplace(); }
  void cleanup() { temp_.reset(); }

  // Enter presses the main button wherever the focus is in the dialog (a field, the panel),
  // the focused button when a button has it; Escape presses the cancel button, or closes a
  // dismissible dialog that has none.
  void dialogKeys_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");  // the button's name, or "" for none
    QTest::addColumn<bool>("closed");
    QTest::newRow("alert, Enter") << "alert" << int(Qt::Key_Return) << "dialogOk" << true;
    QTest::newRow("alert, keypad Enter") << "alert" << int(Qt::Key_Enter) << "dialogOk" << true;
    QTest::newRow("alert, Escape") << "alert" << int(Qt::Key_Escape) << "" << true;
    QTest::newRow("confirm, Enter") << "confirm" << int(Qt::Key_Return) << "dialogConfirm" << false;
    QTest::newRow("confirm, Escape") << "confirm" << int(Qt::Key_Escape) << "dialogCancel" << true;
    QTest::newRow("fixed confirm, Escape") << "fixed confirm" << int(Qt::Key_Escape) << "dialogCancel" << true;
    QTest::newRow("field, Enter") << "field" << int(Qt::Key_Return) << "send" << false;
    QTest::newRow("cancel focused, Enter") << "cancel focused" << int(Qt::Key_Return) << "dialogCancel" << true;
    QTest::newRow("text of lines, Enter") << "text of lines" << int(Qt::Key_Return) << "" << false;
    QTest::newRow("wait, Escape") << "wait" << int(Qt::Key_Escape) << "" << false;
  }
  void dialogKeys() {
    QFETCH(QString, dialog);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    QFETCH(bool, closed);
    PageHost host(QSize(800, 600));
    auto* page = new QWidget;
    host.nav->push(page, QStringLiteral("page"));
    QStringList clicks;
    QWidget* target = nullptr;
    auto watch = [&] {
      for (QPushButton* b : host.nav->findChildren<QPushButton*>())
        QObject::connect(b, &QPushButton::clicked, b, [&clicks, b] { clicks << b->objectName(); });
    };
    if (dialog == QLatin1String("alert")) {
      muestraAlerta(page, QStringLiteral("Importante"), QStringLiteral("Mensaje"));
    } else if (dialog.endsWith(QLatin1String("confirm")) || dialog == QLatin1String("cancel focused")) {
      ui::ConfirmDialog d;
      d.title = QStringLiteral("¿Seguro?");
      d.confirmText = QStringLiteral("Eliminar");
      d.dismissible = dialog != QLatin1String("fixed confirm");
      ui::showConfirmDialog(page, d, [](QPointer<QWidget>) {});
      if (dialog == QLatin1String("cancel focused")) {
        auto* cancel = host.find<QPushButton>(QStringLiteral("dialogCancel"));
        cancel->setFocus(Qt::TabFocusReason);
        target = cancel;
      }
    } else if (dialog == QLatin1String("field") || dialog == QLatin1String("text of lines")) {
      QWidget* panel = dialogPanel(QStringLiteral("Empaque"), QString());
      QWidget* field = dialog == QLatin1String("field") ? static_cast<QWidget*>(new QLineEdit) : new QPlainTextEdit;
      panel->layout()->addWidget(field);
      QPushButton* send = dialogActionButton(QStringLiteral("Enviar"), theme::brand, theme::surface);
      send->setObjectName(QStringLiteral("send"));
      panel->layout()->addWidget(send);
      ui::setDialogKeys(send);
      host.nav->showDialog(panel, true, QStringLiteral("fieldDialog"));
      field->setFocus();
      target = field;
    } else {
      mostrarLoading(page);
    }
    QCOMPARE(host.names().size(), 2);
    watch();
    host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    press(target ? target : host.nav->top()->content(), Qt::Key(key));
    QCOMPARE(clicks, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    QTRY_COMPARE(host.names().size(), closed ? 1 : 2);
  }

  // A button shows the focus mark once Tab reached it, not after a click; the platform's own
  // focus rectangle is never drawn.
  void focusMarkOnlyFromTheKeyboard() {
    PageHost host(QSize(400, 200));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    column->addWidget(field);
    QPushButton* button = ui::button(QStringLiteral("INGRESAR"), ui::buttons::brand());
    column->addWidget(button);
    auto* tap = new ui::TapArea;
    tap->setFixedSize(120, 40);
    column->addWidget(tap);
    host.nav->push(page, QStringLiteral("page"));
    host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    field->setFocus(Qt::MouseFocusReason);
    QCOMPARE(focusPixels(button), 0);

    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(button->hasFocus());
    QVERIFY(theme::hasKeyFocus(button));
    QVERIFY2(focusPixels(button) > 40, "no focus mark after Tab");
    QTest::keyClick(button, Qt::Key_Tab);
    QTRY_VERIFY(tap->hasFocus());
    QVERIFY2(focusPixels(tap) > 40, "no focus mark on the tap area after Tab");
    QCOMPARE(focusPixels(button), 0);

    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(button->hasFocus());
    QVERIFY(!theme::hasKeyFocus(button));
    QCOMPARE(focusPixels(button), 0);
  }

  // A word longer than the label's width breaks inside it: the label asks for no more width
  // than a few characters, keeps the whole text and grows in height instead.
  void aLongWordBreaksAnywhere() {
    const QString word(3000, QLatin1Char('W'));
    QLabel* breaking = ui::label(word, ui::text::body(), Qt::AlignLeft, ui::Wrap::Anywhere);
    QLabel* words = ui::label(QStringLiteral("Sin cebolla, por favor"), ui::text::body(), Qt::AlignLeft, ui::Wrap::Anywhere);
    QLabel* plain = ui::label(QStringLiteral("Sin cebolla, por favor"), ui::text::body(), Qt::AlignLeft, true);
    QWidget holder;
    holder.setFixedWidth(300);
    auto* column = new QVBoxLayout(&holder);
    for (QLabel* l : {breaking, words, plain}) column->addWidget(l);
    holder.show();
    QVERIFY(breaking->minimumSizeHint().width() < 100);
    QTRY_VERIFY(breaking->width() <= 300);
    QCOMPARE(breaking->text(), word);
    const int lines = breaking->heightForWidth(300) / breaking->fontMetrics().height();
    QVERIFY2(lines >= word.size() * breaking->fontMetrics().horizontalAdvance(QLatin1Char('W')) / 300, qPrintable(QString::number(lines)));
    // Text of ordinary words wraps as a wrapped label does.
    QCOMPARE(words->heightForWidth(120), plain->heightForWidth(120));
    QCOMPARE(words->grab().toImage(), plain->grab().toImage());
    // Lines break between words, not inside them: a sentence takes as many lines as in a
    // wrapped label at every width
    const QString dish = QStringLiteral("Hamburguesa doble con queso y tocino, sin cebolla y sin jitomate");
    QLabel* sentence = ui::label(dish, ui::text::body(), Qt::AlignLeft, ui::Wrap::Anywhere);
    QLabel* wrapped = ui::label(dish, ui::text::body(), Qt::AlignLeft, true);
    // (from the width its longest word fits in: below it that word breaks as above)
    const int longest = sentence->fontMetrics().horizontalAdvance(QStringLiteral("Hamburguesa")) + 1;
    for (int width = longest; width <= 300; width += 7)
      QVERIFY2(sentence->heightForWidth(width) == wrapped->heightForWidth(width), qPrintable(QString::number(width)));
    delete sentence;
    delete wrapped;
  }

  // A form page: Enter in a field presses its main button while that is enabled, Escape its
  // cancel button; a page without a main button takes no Enter and goes back on Escape. Tab
  // goes through the page as it reads, whatever order its widgets were made in.
  void formPageKeys() {
    PageHost host(QSize(500, 400));
    host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    host.nav->push(new QWidget, QStringLiteral("below"));
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Made from the bottom up: the buttons first, then the second field, then the first.
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* save = new QPushButton(QStringLiteral("Guardar"));
    save->setObjectName(QStringLiteral("save"));
    auto* second = new QLineEdit;
    second->setObjectName(QStringLiteral("second"));
    auto* first = new QLineEdit;
    first->setObjectName(QStringLiteral("first"));
    grid->addWidget(cancel, 2, 0);
    grid->addWidget(save, 2, 1);
    grid->addWidget(second, 1, 0, 1, 2);
    grid->addWidget(first, 0, 0, 1, 2);
    QStringList clicks;
    for (QPushButton* b : {cancel, save})
      connect(b, &QPushButton::clicked, this, [&clicks, b] { clicks << b->objectName(); });
    ui::setDialogKeys(save, cancel);
    host.nav->push(page, QStringLiteral("form"));
    QCoreApplication::processEvents();

    const QString problem = tabOrderProblem(page, first, {QStringLiteral("first"), QStringLiteral("second"),
                                                          QStringLiteral("cancel"), QStringLiteral("save")});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    second->setFocus();
    press(second, Qt::Key_Return);
    QCOMPARE(clicks, QStringList{"save"});
    save->setEnabled(false);
    press(second, Qt::Key_Return);
    QCOMPARE(clicks, QStringList{"save"});
    press(second, Qt::Key_Escape);
    QCOMPARE(clicks, (QStringList{"save", "cancel"}));
    QCOMPARE(host.names(), (QStringList{"below", "form"}));

    // No main button: Enter does nothing, Escape goes back.
    auto* plain = new QWidget;
    auto* column = new QVBoxLayout(plain);
    auto* field = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("INGRESAR"));
    column->addWidget(field);
    column->addWidget(button);
    int pressed = 0;
    connect(button, &QPushButton::clicked, this, [&pressed] { ++pressed; });
    host.nav->push(plain, QStringLiteral("plain"));
    field->setFocus();
    press(field, Qt::Key_Return);
    button->setFocus();
    press(button, Qt::Key_Return);
    QCOMPARE(pressed, 0);
    press(button, Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return host.names() == QStringList({"below", "form"}); }));
  }

  // Controls without a look of their own take the theme's: a drop-down's field, its open
  // list (the current row tinted with the brand yellow, not the platform's blue) and a
  // slider (its filled part and handle in the brand yellow).
  void controlsTakeTheThemesLook() {
    PageHost host(QSize(400, 300));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("09:00:00"), QStringLiteral("10:00:00"), QStringLiteral("11:00:00"),
                   QStringLiteral("12:00:00")});
    box->setCurrentIndex(1);
    box->setFixedSize(105, 35);
    column->addWidget(box);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(60);
    column->addWidget(slider);
    column->addStretch();
    host.nav->push(page, QStringLiteral("page"));
    QCoreApplication::processEvents();

    // No gradient on the closed field: white at its top and at its bottom.
    const QImage field = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(field.pixel(field.width() / 2, field.height() - 4)).name(), theme::surface.name());
    QCOMPARE(QColor(field.pixel(field.width() / 2, 3)).name(), theme::surface.name());

    QString why;
    QVERIFY2(listRowsReadable(box, 2, &why), qPrintable(why));
    QAbstractItemView* list = openList(box);
    const RowLook current = rowLook(list, 1);
    box->hidePopup();
    const QColor tint = theme::withAlpha(theme::brand, 60);
    const auto over = [](int c, int on, int alpha) { return (c * alpha + on * (255 - alpha)) / 255; };
    const QColor expected(over(tint.red(), 255, tint.alpha()), over(tint.green(), 255, tint.alpha()),
                          over(tint.blue(), 255, tint.alpha()));
    const QColor shown(current.background);
    QVERIFY2(std::abs(shown.red() - expected.red()) <= 3 && std::abs(shown.green() - expected.green()) <= 3 &&
                 std::abs(shown.blue() - expected.blue()) <= 3,
             qPrintable(shown.name() + QStringLiteral(" instead of ") + expected.name()));

    const QImage track = slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int brand = 0, bluish = 0;
    for (int y = 0; y < track.height(); ++y)
      for (int x = 0; x < track.width(); ++x) {
        const QColor c = track.pixelColor(x, y);
        if (c == theme::brand) ++brand;
        if (c.blue() > c.red() + 40) ++bluish;
      }
    QVERIFY2(brand > 60, qPrintable(QString::number(brand)));
    QCOMPARE(bluish, 0);
  }

 private:
  std::optional<TempPreferences> temp_;
};

QTEST_MAIN(KitTest)
#include "kit_test.moc"
