// A horizontal strip of day cells (weekday, day number, month), one per day from a first date
// on, with one selected day. A tap on a cell selects it; the strip scrolls sideways with the
// wheel and its scroll bar, and can be scrolled to the selected day.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QScrollArea>

class DateStrip : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kCellWidth = 60;
  static constexpr int kCellHeight = 100;

  DateStrip(QDate first, int days, QWidget* parent = nullptr);

  QDate firstDate() const { return first_; }
  QDate lastDate() const { return first_.addDays(days_ - 1); }
  int dayCount() const { return days_; }

  QDate selectedDate() const { return selected_; }
  // Selects a day of the strip without reporting it; a day outside it is ignored.
  void setSelectedDate(QDate date);
  // What a tap on a day's cell does: selects it and reports it.
  void pick(QDate date);

  // Brings the selected day's cell into view, towards the middle.
  void scrollToSelected();

  void setLocale(const QLocale& locale);
  void setSelectionColor(const QColor& color);

  // The cell of a day in the strip's own coordinates (tests).
  QRect cellRect(QDate date) const;
  // The texts of a day's cell, top to bottom.
  QStringList cellTexts(QDate date) const;

 signals:
  void dateSelected(QDate date);

 protected:
  void wheelEvent(QWheelEvent*) override;

 private:
  friend class DateStripCells;
  int indexOf(QDate date) const;

  QDate first_;
  int days_;
  QDate selected_;
  QLocale locale_{QLocale(QLocale::Spanish, QLocale::Mexico)};
  QColor selection_{theme::palette::orangeA200};
  QWidget* cells_;
};
