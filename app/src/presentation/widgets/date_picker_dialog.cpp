#include "presentation/widgets/date_picker_dialog.h"

#include "core/config/constants.h"
#include "presentation/ui/dialogs.h"
#include "presentation/widgets/icons.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QLocale& mexicanSpanish() {
  static const QLocale locale(QLocale::Spanish, QLocale::Mexico);
  return locale;
}

QPushButton* textButton(const QString& text, const QString& name) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setCursor(Qt::PointingHandCursor);
  b->setFlat(true);
  b->setStyleSheet(QStringLiteral("QPushButton { color: #E65100; font-weight: bold; font-size: 14px; border: none;"
                                  " padding: 8px 14px; } QPushButton:hover { background: #FFF3E0; border-radius: 6px; }"));
  return b;
}

}  // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("datePicker"));
  setAttribute(Qt::WA_TranslucentBackground);
  if (last < first) last = first;
  if (!initial.isValid() || initial < first) initial = first;
  if (initial > last) initial = last;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(0);

  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("datePickerHeader"));
  header->setAttribute(Qt::WA_StyledBackground);
  header->setStyleSheet(QStringLiteral("#datePickerHeader { background: %1; border-top-left-radius: 14px;"
                                       " border-top-right-radius: 14px; }")
                            .arg(colorAmarilloZorp.name()));
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(22, 16, 22, 14);
  headerColumn->setSpacing(6);
  auto* caption = new QLabel(QStringLiteral("SELECCIONAR FECHA"));
  caption->setTextFormat(Qt::PlainText);
  caption->setStyleSheet(QStringLiteral("color: white; font-size: 11px; font-weight: bold;"));
  headerColumn->addWidget(caption);
  heading_ = new QLabel;
  heading_->setObjectName(QStringLiteral("datePickerHeading"));
  heading_->setTextFormat(Qt::PlainText);
  heading_->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));
  headerColumn->addWidget(heading_);
  column->addWidget(header);

  calendar_ = new QCalendarWidget;
  calendar_->setObjectName(QStringLiteral("datePickerCalendar"));
  calendar_->setLocale(mexicanSpanish());
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
  calendar_->setGridVisible(false);
  calendar_->setDateRange(first, last);
  calendar_->setSelectedDate(initial);
  QTextCharFormat weekend;
  weekend.setForeground(QColor(0x21, 0x21, 0x21));
  calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
  calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);
  calendar_->setStyleSheet(
      QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: white; }"
                     "QCalendarWidget QToolButton { color: #212121; font-weight: bold; font-size: 14px;"
                     " background: transparent; border: none; padding: 4px; }"
                     "QCalendarWidget QToolButton:hover { background: #FFF3E0; border-radius: 6px; }"
                     "QCalendarWidget QMenu { background: white; }"
                     "QCalendarWidget QSpinBox { font-size: 14px; }"
                     "QCalendarWidget QAbstractItemView { font-size: 13px; background: white;"
                     " selection-background-color: %1; selection-color: white; outline: 0; }"
                     "QCalendarWidget QAbstractItemView:disabled { color: #BDBDBD; }")
          .arg(colorAmarilloZorp.name()));
  // The month arrows of the icon set, not the style's.
  if (auto* prev = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
    prev->setIcon(QIcon(symbolIcon(QStringLiteral("chevron-left"), 16, QColor(0x42, 0x42, 0x42))));
  if (auto* next = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
    next->setIcon(QIcon(symbolIcon(QStringLiteral("chevron-right"), 16, QColor(0x42, 0x42, 0x42))));
  // Days that cannot be picked look so (the calendar shows up to six weeks around a month).
  QTextCharFormat unavailable;
  unavailable.setForeground(QColor(0xBD, 0xBD, 0xBD));
  for (int i = 1; i <= 42; ++i) {
    calendar_->setDateTextFormat(first.addDays(-i), unavailable);
    calendar_->setDateTextFormat(last.addDays(i), unavailable);
  }
  auto* calendarHolder = new QHBoxLayout;
  calendarHolder->setContentsMargins(12, 8, 12, 0);
  calendarHolder->addWidget(calendar_);
  column->addLayout(calendarHolder, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 6, 12, 0);
  buttons->addStretch();
  auto* cancelButton = textButton(QStringLiteral("CANCELAR"), QStringLiteral("datePickerCancel"));
  auto* okButton = textButton(QStringLiteral("ACEPTAR"), QStringLiteral("datePickerOk"));
  buttons->addWidget(cancelButton);
  buttons->addWidget(okButton);
  column->addLayout(buttons);

  connect(cancelButton, &QPushButton::clicked, this, &DatePickerDialog::cancel);
  connect(okButton, &QPushButton::clicked, this, &DatePickerDialog::accept);
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showHeading);
  connect(calendar_, &QCalendarWidget::activated, this, &DatePickerDialog::accept);
  showHeading();
}

QDate DatePickerDialog::selectedDate() const { return calendar_->selectedDate(); }

void DatePickerDialog::showHeading() {
  // "lun, 16 dic" as the es_MX short forms give it, first letter raised.
  QString text = mexicanSpanish().toString(calendar_->selectedDate(), QStringLiteral("ddd, d 'de' MMM yyyy"));
  text.remove(QLatin1Char('.'));
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  heading_->setText(text);
}

void DatePickerDialog::accept() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r, selectedDate());
}

void DatePickerDialog::cancel() {
  if (Route* r = Route::of(this)) r->navigator()->removeRoute(r);
}

void DatePickerDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 14, 14);
  p.fillPath(path, Qt::white);
}

RouteResult showDatePicker(QWidget* context, QDate initial, QDate first, QDate last) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return RouteResult::completed();
  return nav->showDialog(new DatePickerDialog(initial, first, last), true, QStringLiteral("datePicker"));
}

QDate datePickerLastDay(const QDateTime& now) { return now.addSecs(31536000).date(); }
