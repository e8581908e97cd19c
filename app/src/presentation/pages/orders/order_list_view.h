// The dashboard's central view: the active orders read from the backend, the day's
// indicators above them (narrow and wide layouts) and what the payment state calls for: the
// payment notice, the disabled-account text in place of the rows, the rows in a box of 55 %
// of the window's height while the restaurant owes, or the empty view. The rows live in a
// lazy column: only those on screen (and a few around them) exist as widgets, however many
// orders are listed. Every read updates the built rows in place (same widgets, the rows on
// screen stay where they are); a new payment state changes only the part that depends on it,
// without reading again.
#pragma once

#include "domain/api_result.h"
#include "domain/models/order_model.h"
#include "domain/models/restaurant_indicators_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class LazyColumn;
class OrderRow;
class QLabel;
class QVBoxLayout;
class ReadView;
class SwipeRow;

// The day's figures: "SERVICIOS HOY:" and, for the main account only, "INGRESOS HOY:".
class IndicatorBand : public QWidget {
  Q_OBJECT
 public:
  explicit IndicatorBand(QWidget* parent = nullptr);

  // `showIncome` is decided when the answer is shown.
  void refresh(QCoro::Task<ApiResult<RestaurantIndicatorsModel>> read, std::function<bool()> showIncome);

  ReadView* readView() const { return read_; }
  QString tripsText() const;
  QString incomeText() const;
  bool showsIncome() const;

 private:
  ReadView* read_;
  QLabel* trips_;
  QLabel* income_;
  QWidget* incomeCell_;
};

class OrderListView : public QWidget {
  Q_OBJECT
 public:
  explicit OrderListView(QWidget* parent = nullptr);

  void refresh(QCoro::Task<ApiResult<QList<OrderModel>>> read);
  // The band shown above the list once the list answered with a value; null for none.
  void setIndicatorBand(IndicatorBand* band);
  IndicatorBand* indicatorBand() const { return band_; }
  void setPaymentState(bool owing, bool blocked);
  // Where a button floating over the list lies, in the window's coordinates (an empty
  // rectangle while it shows none): the rows end above it wherever it covers them.
  void setFloatingButton(std::function<QRect()> rectInWindow);
  // A tap on a row selects the order in place (true) or opens its detail (false).
  void setSelectInPlace(bool inPlace) { selectInPlace_ = inPlace; }
  bool selectInPlace() const { return selectInPlace_; }

  ReadView* readView() const { return read_; }
  LazyColumn* rowsArea() const { return rowsArea_; }
  // The orders on the list (an archived row leaves it before the next read).
  int rowCount() const { return int(shown_.size()); }
  // The row of an order, -1 when it is not on the list.
  int indexOf(const QString& orderId) const { return int(keys_.indexOf(orderId)); }
  // The rows built now (those on screen and a few around them), in list order.
  QList<OrderRow*> rows() const;
  // A built row, else null.
  OrderRow* rowAt(int index) const;
  OrderRow* rowFor(const QString& orderId) const;
  SwipeRow* swipeRowFor(const QString& orderId) const;
  // Scrolls until the order's row is on screen and gives it; null when it is not listed.
  OrderRow* showRow(const QString& orderId);
  // The last answer read.
  const QList<OrderModel>& orders() const { return orders_; }

  // What the payment-dependent part shows (tests).
  bool noticeShown() const;
  QString disabledText() const;  // empty when no disabled-account text is shown
  bool emptyViewShown() const;
  bool rowsShown() const;
  // The box's height (at most; less when the room left is smaller), -1 without a box.
  int rowsBoxHeight() const;
  QWidget* paymentNotice() const { return notice_; }

 signals:
  // A read answered with a list (already on screen).
  void listRead(const QList<OrderModel>& orders);
  void rowTapped(const OrderModel& order);
  void aceptarPressed(const QString& orderId);
  void rechazarPressed(const QString& orderId);
  // A pickup row was swiped away and the archiving confirmed.
  void archiveConfirmed(const QString& orderId);
  void paymentNoticeTapped();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void leaveRoomForButton();
  void applyList(const QList<OrderModel>& orders);
  // The widget of row `index`: the row, or the swipe row around a pickup row.
  QWidget* makeRow(int index);
  bool updateRow(int index, QWidget* outer);
  static OrderRow* orderRowOf(QWidget* outer);
  void applyPaymentPart();

  ReadView* read_;
  QWidget* column_;
  QVBoxLayout* columnLayout_;
  QPointer<IndicatorBand> band_;
  QWidget* notice_;
  QWidget* disabledFull_;   // the list has orders
  QWidget* disabledEmpty_;  // the list is empty
  QWidget* empty_;
  LazyColumn* rowsArea_;
  QWidget* filler_;
  QList<OrderModel> shown_;  // the column's rows
  QStringList keys_;         // one per row: the order's id, with "#n" on a repeated one
  QList<OrderModel> orders_;
  bool answered_ = false;
  int boxHeight_ = -1;
  bool owing_ = false;
  bool blocked_ = false;
  bool selectInPlace_ = false;
  std::function<QRect()> floatingButton_;
};
