/*
 * Adapts Qt's calendar widget to the theme and reports picked days. The constructor styles the
 * toolkit's own parts by style sheet, text formats and icons. Clicks and activations both go
 * through pick, which checks the range, moves the selection silently with setChosenDate and then
 * emits datePicked. paintCell draws the days from the selection, the range and the accent colour,
 * so the setters that change its inputs ask for a repaint.
 */
#include "presentation/ui/month_calendar.h"

#include "core/wall_clock.h"
#include "presentation/widgets/icons.h"

#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

MonthCalendar::MonthCalendar(QLocale locale, QWidget* parent) : QCalendarWidget(parent) {
  setObjectName(QStringLiteral("monthCalendar"));
  setLocale(locale);
  setFirstDayOfWeek(locale.firstDayOfWeek());
  setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(false);
  setNavigationBarVisible(true);
  setStyleSheet(QStringLiteral(
                    "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
                    "QCalendarWidget QToolButton { color: %2; background: transparent; border: none;"
                    " font-weight: 600; font-size: 15px; padding: 4px 8px; }"
                    "QCalendarWidget QToolButton:hover { background: %3; border-radius: 6px; }"
                    "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }"
                    "QCalendarWidget QAbstractItemView { background: %1; selection-background-color: transparent;"
                    " selection-color: %2; outline: none; }"
                    "QCalendarWidget QSpinBox { font-size: 15px; }")
                    .arg(theme::css(theme::surface), theme::css(theme::text), theme::css(theme::palette::grey200)));
  QTextCharFormat header;
  header.setForeground(theme::textMuted);
  header.setBackground(theme::surface);
  QFont hf = font();
  hf.setPixelSize(13);
  hf.setWeight(QFont::DemiBold);
  header.setFont(hf);
  setHeaderTextFormat(header);
  // Weekends look like any other day.
  QTextCharFormat plain;
  // Qt draws weekends in red unless told otherwise. The round cells take their colours in
  // paintCell instead; this format matters for the cells the toolkit draws.
  plain.setForeground(theme::text);
  setWeekdayTextFormat(Qt::Saturday, plain);
  setWeekdayTextFormat(Qt::Sunday, plain);
  // These are the names Qt itself gives its navigation buttons. If a lookup finds nothing, that
  // button simply keeps its standard look.
  for (auto [name, symbol] : {std::pair{"qt_calendar_prevmonth", "chevron-left"}, std::pair{"qt_calendar_nextmonth", "chevron-right"}}) {
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) {
      b->setIcon(QIcon(symbolIcon(QString::fromLatin1(symbol), 18, theme::text)));
      b->setIconSize(QSize(18, 18));
      b->setCursor(Qt::PointingHandCursor);
    }
  }
  // Qt sends clicked for the mouse and activated for Enter or a double click, so listeners must
  // accept the same date twice.
  connect(this, &QCalendarWidget::clicked, this, [this](QDate date) { pick(date); });
  connect(this, &QCalendarWidget::activated, this, [this](QDate date) { pick(date); });
}

void MonthCalendar::setChosenDate(QDate date) {
  // Holds back all signals of the calendar until this method returns. pick emits datePicked
  // afterwards, so that one still goes out.
  const QSignalBlocker block(this);
  setSelectedDate(date);
  setCurrentPage(date.year(), date.month());
}

void MonthCalendar::pick(QDate date) {
  // Both ends count as inside: with a range from the 10th to the 20th, the 10th is taken and the
  // 9th is dropped without a signal.
  if (date < minimumDate() || date > maximumDate()) return;
  setChosenDate(date);
  emit datePicked(date);
}

void MonthCalendar::setAccentColor(const QColor& color) {
  accent_ = color;
  updateCells();
}

void MonthCalendar::setSquareCells(bool square) {
  squareCells_ = square;
  updateCells();
}

void MonthCalendar::setArrows(int size, const QColor& color) {
  for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) {
      // The button's name decides the direction, so each arrow keeps its side.
      const bool previous = b->objectName().endsWith(QLatin1String("prevmonth"));
      b->setIcon(QIcon(symbolIcon(previous ? QStringLiteral("chevron-left") : QStringLiteral("chevron-right"), size, color)));
      b->setIconSize(QSize(size, size));
    }
}

void MonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  if (squareCells_) {
    QCalendarWidget::paintCell(painter, rect, date);
    return;
  }
  const bool inRange = date >= minimumDate() && date <= maximumDate();
  const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillRect(rect, theme::surface);
  QColor text = theme::text;
  if (!inMonth) text = theme::disabled;
  if (!inRange) text = theme::disabled;
  // Leaves about 3 pixels around the circle: a cell of 48 by 40 gives a side of 34, starting 17
  // left of and above the centre.
  const int side = std::min(rect.width(), rect.height()) - 6;
  const QRect circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  QFont f = font();
  f.setPixelSize(14);
  // Tested before today, so a picked today gets the filled disc and not the ring. The text colour
  // set here also replaces the grey of a day outside the month or range.
  if (date == selectedDate()) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(accent_);
    painter->drawEllipse(circle);
    text = theme::surface;
    f.setWeight(QFont::DemiBold);
  } else if (date == wall_clock::today()) {
    painter->setPen(QPen(accent_, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    f.setWeight(QFont::DemiBold);
  }
  painter->setFont(f);
  painter->setPen(text);
  painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
  // Pairs with the save above, so the pen, brush and font do not carry over into the next cell.
  painter->restore();
}
