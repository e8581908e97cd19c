// The date picker of the coupon and benefit sheets: a month calendar in es_MX (Spanish month
// and weekday names, weeks from Sunday) as a dialog route, offering only the days from `first`
// to `last`. It completes with the picked QDate, or with an invalid QVariant when cancelled
// (button, barrier or back action).
#pragma once

#include "presentation/framework/navigator.h"
#include "presentation/ui/month_calendar.h"
#include "presentation/ui/panels.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QLayout;

class DatePickerDialog : public ui::RoundedPanel {
  Q_OBJECT
 public:
  DatePickerDialog(QDate initial, QDate first, QDate last, QWidget* parent = nullptr);

  MonthCalendar* calendar() const { return calendar_; }
  QDate selectedDate() const;
  // What "ACEPTAR" does (tests).
  void accept();
  void cancel();

  QSize sizeHint() const override { return {360, 420}; }

 private:
  QWidget* header();
  QLayout* calendarRow(QDate initial, QDate first, QDate last);
  QLayout* buttonRow();
  void showHeading();

  MonthCalendar* calendar_;
  QLabel* heading_;
};

// Opens the picker over the page that holds `context`. `first` and `last` bound the days that
// can be picked; `initial` is clamped into them.
RouteResult showDatePicker(QWidget* context, QDate initial, QDate first, QDate last);

// The days a sheet's picker offers: today (by `now`) up to 365 days later.
QDate datePickerLastDay(const QDateTime& now);
