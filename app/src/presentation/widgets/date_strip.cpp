/*
 * Shows a run of days as one wide painted widget inside a scroll area, with no widget per day. The
 * cells widget keeps no dates of its own: it reads the strip's first day, day count, selection and
 * colours whenever it paints. A click is turned into a day by its x position and handed to pick(),
 * which selects and then reports it. Dates coming in go through indexOf(), which ties a day to its
 * cell.
 */
#include "presentation/widgets/date_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Drops one closing full stop, so "lun." becomes "LUN".
QString shortName(QString name) {
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name.toUpper();
}

}  // namespace

// The painted row of cells inside the scroll area.
class DateStripCells : public QWidget {
 public:
  // The strip is kept only as a back pointer here; setWidget() makes the cells its descendant
  // later. Its day count must already be set, since the width comes from it: 7 days give 420 by
  // 100 pixels.
  explicit DateStripCells(DateStrip* strip) : strip_(strip) {
    setObjectName(QStringLiteral("dateStripCells"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(strip->days_ * DateStrip::kCellWidth, DateStrip::kCellHeight);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The widget that took the press also gets the release, even when the pointer has left it, so
    // the point is checked. The cell under the release counts: x = 130 gives index 2, the third
    // day.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    const int index = int(e->position().x()) / DateStrip::kCellWidth;
    if (index >= 0 && index < strip_->days_) strip_->pick(strip_->first_.addDays(index));
  }

  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(e->rect(), theme::surface);
    // Only cells touched by the exposed area are drawn, so a long strip costs no more to scroll.
    // An area from x = 130 to 250 draws cells 2 to 4.
    const int from = std::max(0, e->rect().left() / DateStrip::kCellWidth);
    const int to = std::min(strip_->days_ - 1, e->rect().right() / DateStrip::kCellWidth);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    QFont big = font();
    big.setPixelSize(24);
    big.setWeight(QFont::DemiBold);
    for (int i = from; i <= to; ++i) {
      const QDate day = strip_->first_.addDays(i);
      const QRect cell(i * DateStrip::kCellWidth, 0, DateStrip::kCellWidth, DateStrip::kCellHeight);
      const bool selected = day == strip_->selected_;
      if (selected) {
        QPainterPath path;
        path.addRoundedRect(QRectF(cell.adjusted(3, 4, -3, -4)), 10, 10);
        p.fillPath(path, strip_->selection_);
      }
      const QColor text = selected ? theme::surface : theme::text;
      const QColor dim = selected ? theme::surface : theme::textMuted;
      // The three rows below index this list directly, so cellTexts() must go on returning three
      // texts.
      const QStringList texts = strip_->cellTexts(day);
      p.setFont(small);
      p.setPen(dim);
      p.drawText(QRect(cell.left(), cell.top() + 12, cell.width(), 18), Qt::AlignCenter, texts[0]);
      p.setFont(big);
      p.setPen(text);
      p.drawText(QRect(cell.left(), cell.top() + 32, cell.width(), 36), Qt::AlignCenter, texts[1]);
      p.setFont(small);
      p.setPen(dim);
      p.drawText(QRect(cell.left(), cell.top() + 70, cell.width(), 18), Qt::AlignCenter, texts[2]);
    }
  }

 private:
  DateStrip* strip_;
};

// At least one day is kept, so index 0 exists and the first day can start as the selected one.
DateStrip::DateStrip(QDate first, int days, QWidget* parent)
    : QScrollArea(parent), first_(first), days_(std::max(1, days)), selected_(first) {
  setObjectName(QStringLiteral("dateStrip"));
  setFrameShape(QFrame::NoFrame);
  // The cells keep their fixed width, which is what makes the area scroll sideways.
  setWidgetResizable(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  cells_ = new DateStripCells(this);
  setWidget(cells_);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  // Gives the space beside a strip shorter than the viewport the same colour as the cells.
  pal.setColor(QPalette::Window, theme::surface);
  viewport()->setPalette(pal);
  // The strip is as high as its cells and the scroll bar below them.
  setFixedHeight(kCellHeight + horizontalScrollBar()->sizeHint().height() + 2);
}

// For 7 days from 1 May, 7 May gives 6 and 8 May gives -1.
int DateStrip::indexOf(QDate date) const {
  const qint64 i = first_.daysTo(date);
  return i >= 0 && i < days_ ? int(i) : -1;
}

void DateStrip::setSelectedDate(QDate date) {
  if (indexOf(date) < 0 || date == selected_) return;
  selected_ = date;
  cells_->update();
}

void DateStrip::pick(QDate date) {
  if (indexOf(date) < 0) return;
  setSelectedDate(date);
  // Sent after the selection is stored, so a slot that asks for selectedDate() gets the new day.
  // Picking the day already selected reports it again.
  emit dateSelected(date);
}

void DateStrip::scrollToSelected() {
  const int index = indexOf(selected_);
  if (index < 0) return;
  const int centre = index * kCellWidth + kCellWidth / 2;
  // Cell 10 has its centre at 630, so a viewport 300 wide scrolls to 480. The scroll bar limits
  // the value to its range, so days near the ends stay off centre. It uses the width at the time
  // of the call, so the strip should be laid out first.
  horizontalScrollBar()->setValue(centre - viewport()->width() / 2);
}

void DateStrip::setLocale(const QLocale& locale) {
  locale_ = locale;
  cells_->update();
}

void DateStrip::setSelectionColor(const QColor& color) {
  selection_ = color;
  cells_->update();
}

QRect DateStrip::cellRect(QDate date) const {
  const int index = indexOf(date);
  if (index < 0) return {};
  // Follows the current scroll position, so x is negative for a cell scrolled off to the left.
  return QRect(cells_->mapTo(this, QPoint(index * kCellWidth, 0)), QSize(kCellWidth, kCellHeight));
}

QStringList DateStrip::cellTexts(QDate date) const {
  return {shortName(locale_.dayName(date.dayOfWeek(), QLocale::ShortFormat)), QString::number(date.day()),
          shortName(locale_.monthName(date.month(), QLocale::ShortFormat))};
}

void DateStrip::wheelEvent(QWheelEvent* e) {
  // An ordinary wheel turns the strip sideways.
  const QPoint d = e->angleDelta();
  const int delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
  // Turning the wheel down gives a negative delta and moves on to later days; a step of 120 is two
  // cells. Accepting the event keeps a scrolling parent from moving as well.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
  e->accept();
}
