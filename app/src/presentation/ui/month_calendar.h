// A month calendar: one month at a time with short weekday names, a range of days that can be
// picked (the others are greyed and take no tap) and the picked day marked in the accent
// colour. Built on the toolkit's calendar, styled like the rest of the pages.
#pragma once

#include "presentation/ui/theme.h"

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QLocale>

class MonthCalendar : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit MonthCalendar(QLocale locale = QLocale(QLocale::Spanish, QLocale::Mexico), QWidget* parent = nullptr);

  // Shows the month of `date` with it marked, without reporting it.
  void setChosenDate(QDate date);
  // What a tap on a day does (tests): picks it when it is in the range, and reports it.
  void pick(QDate date);

  void setAccentColor(const QColor& color);
  QColor accentColor() const { return accent_; }

  // The toolkit's square cells (the day formats and the style sheet's selection colours) in
  // place of the rings: the look of the date picker dialog.
  void setSquareCells(bool square);
  // The month arrows of the icon set, `size` pixels in `color`.
  void setArrows(int size, const QColor& color);

 signals:
  void datePicked(QDate date);

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

 private:
  QColor accent_{theme::palette::orangeA200};
  bool squareCells_ = false;
};
