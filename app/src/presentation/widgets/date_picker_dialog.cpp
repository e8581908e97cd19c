/*
 * Builds a date dialog around a month calendar and runs it as a route of the navigator. The
 * constructor settles the date range once, then stacks the header, the calendar and the buttons.
 * Each change of selection rewrites the heading from the calendar, which is the one place where
 * the chosen day is kept. Accepting removes the route with that day as its result, cancelling
 * removes it without one. header() and calendarRow() create the widgets that showHeading() reads,
 * so both have to run before it.
 */
#include "presentation/widgets/date_picker_dialog.h"

#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// Built on the first call and kept for good. The calendar and the heading share it, so both name
// days and months the same way.
const QLocale& mexicanSpanish() {
  static const QLocale locale(QLocale::Spanish, QLocale::Mexico);
  return locale;
}

QPushButton* textButton(const QString& text, const QString& name) {
  QPushButton* b = ui::textButton(text, {.color = theme::palette::orange900,
                                         .hover = theme::palette::orange50,
                                         .padV = theme::space::s,
                                         .padH = theme::space::ml,
                                         .radius = theme::radius::small,
                                         .radiusOnHover = true,
                                         .px = theme::type::bodyLarge,
                                         .weight = 700,
                                         .transparent = false});
  b->setObjectName(name);
  b->setFlat(true);
  return b;
}

// The picker's look on the shared calendar: the toolkit's square cells, single-letter weekdays,
// the selected day in the brand yellow.
void styleCalendar(MonthCalendar* calendar) {
  calendar->setSquareCells(true);
  calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  calendar->setHeaderTextFormat(QTextCharFormat());
  // One arg() call with five values fills all the places in a single pass: %1 brand, %2 surface,
  // %3 text, %4 hover, %5 disabled. %2 serves both as background and as the text on the selected
  // day, so changing it affects both.
  calendar->setStyleSheet(
      QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %2; }"
                     "QCalendarWidget QToolButton { color: %3; font-weight: bold; font-size: 14px;"
                     " background: transparent; border: none; padding: 4px; }"
                     "QCalendarWidget QToolButton:hover { background: %4; border-radius: 6px; }"
                     "QCalendarWidget QMenu { background: %2; }"
                     "QCalendarWidget QSpinBox { font-size: 14px; }"
                     "QCalendarWidget QAbstractItemView { font-size: 13px; background: %2;"
                     " selection-background-color: %1; selection-color: %2; outline: 0; }"
                     "QCalendarWidget QAbstractItemView:disabled { color: %5; }")
          .arg(theme::css(theme::brand), theme::css(theme::surface), theme::css(theme::text),
               theme::css(theme::palette::orange50), theme::css(theme::disabled)));
  calendar->setArrows(16, theme::textStrong);
}

}  // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget* parent)
    : ui::RoundedPanel(14, theme::surface, parent) {
  setObjectName(QStringLiteral("datePicker"));
  // The range is put in order before the clamp that relies on it. With first 10 May, last 5 May
  // and initial 20 May, last becomes 10 May and initial then drops to 10 May, the single day left
  // to pick.
  if (last < first) last = first;
  // An invalid date has no place in the range, so it also starts on the first day.
  if (!initial.isValid() || initial < first) initial = first;
  if (initial > last) initial = last;

  auto* column = new QVBoxLayout(this);
  // No margin at the top and sides, so the coloured header reaches the panel's edges.
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(0);
  column->addWidget(header());
  column->addLayout(calendarRow(initial, first, last), 1);
  column->addLayout(buttonRow());
  showHeading();
}

QWidget* DatePickerDialog::header() {
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("datePickerHeader"));
  header->setAttribute(Qt::WA_StyledBackground);
  // The 14px corners repeat the 14 given to the RoundedPanel base, so change the two together. The
  // id selector keeps the background off the labels inside.
  header->setStyleSheet(QStringLiteral("#datePickerHeader { background: %1; border-top-left-radius: 14px;"
                                       " border-top-right-radius: 14px; }")
                            .arg(theme::css(theme::brand)));
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(22, 16, 22, 14);
  headerColumn->setSpacing(6);
  const ui::TextStyle onBrand{theme::type::caption, QFont::Bold, theme::surface};
  headerColumn->addWidget(ui::label(QStringLiteral("SELECCIONAR FECHA"), onBrand));
  // Empty for now: the text depends on the calendar, which does not exist yet.
  heading_ = ui::label(QString(), onBrand.sized(24));
  heading_->setObjectName(QStringLiteral("datePickerHeading"));
  headerColumn->addWidget(heading_);
  return header;
}

QLayout* DatePickerDialog::calendarRow(QDate initial, QDate first, QDate last) {
  calendar_ = new MonthCalendar(mexicanSpanish());
  calendar_->setObjectName(QStringLiteral("datePickerCalendar"));
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  // The range and the first selection are set before the signals are connected, so showHeading()
  // does not run during the set-up. The constructor calls it once at the end.
  calendar_->setDateRange(first, last);
  calendar_->setSelectedDate(initial);
  styleCalendar(calendar_);
  // Days that cannot be picked look so (the calendar shows up to six weeks around a month).
  QTextCharFormat unavailable;
  unavailable.setForeground(theme::disabled);
  // 42 days are six full weeks, enough to cover the rest of any page that shows a day of the
  // range. With last on 10 May the loop greys 11 May to 21 June.
  for (int i = 1; i <= 42; ++i) {
    calendar_->setDateTextFormat(first.addDays(-i), unavailable);
    calendar_->setDateTextFormat(last.addDays(i), unavailable);
  }
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showHeading);
  // Sent on a double click or the Enter key. The date it carries is dropped, as accept() reads the
  // selection itself.
  connect(calendar_, &QCalendarWidget::activated, this, &DatePickerDialog::accept);
  auto* calendarHolder = new QHBoxLayout;
  calendarHolder->setContentsMargins(12, 8, 12, 0);
  calendarHolder->addWidget(calendar_);
  return calendarHolder;
}

QLayout* DatePickerDialog::buttonRow() {
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 6, 12, 0);
  // The stretch takes the spare width and pushes both buttons to the right.
  buttons->addStretch();
  auto* cancelButton = textButton(QStringLiteral("CANCELAR"), QStringLiteral("datePickerCancel"));
  auto* okButton = textButton(QStringLiteral("ACEPTAR"), QStringLiteral("datePickerOk"));
  buttons->addWidget(cancelButton);
  buttons->addWidget(okButton);
  connect(cancelButton, &QPushButton::clicked, this, &DatePickerDialog::cancel);
  connect(okButton, &QPushButton::clicked, this, &DatePickerDialog::accept);
  ui::setDialogKeys(okButton, cancelButton);
  return buttons;
}

QDate DatePickerDialog::selectedDate() const { return calendar_->selectedDate(); }

// Runs on each change of selection and once from the constructor. Short names written with full
// stops lose them: "lun., 16 de dic. 2024" becomes "Lun, 16 de dic 2024".
void DatePickerDialog::showHeading() {
  // "lun, 16 dic" as the es_MX short forms give it, first letter raised.
  QString text = mexicanSpanish().toString(calendar_->selectedDate(), QStringLiteral("ddd, d 'de' MMM yyyy"));
  text.remove(QLatin1Char('.'));
  // An empty text has no first character to raise.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  heading_->setText(text);
}

// The day is read before removeRoute() is entered, while the dialog is still there. Outside a
// route this does nothing.
void DatePickerDialog::accept() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r, selectedDate());
}

void DatePickerDialog::cancel() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
}

RouteResult showDatePicker(QWidget* context, QDate initial, QDate first, QDate last) {
  Navigator* nav = Navigator::of(context);
  // Checked before the dialog is created, so there is nothing to free on this way out.
  if (!nav) return RouteResult::completed();
  return nav->showDialog(new DatePickerDialog(initial, first, last), true, QStringLiteral("datePicker"));
}

// 31536000 seconds are 365 days of 24 hours, not a calendar year: noon on 1 March 2023 gives 29
// February 2024.
QDate datePickerLastDay(const QDateTime& now) { return now.addSecs(31536000).date(); }
