// The dashboard's central view: the active orders read from the backend, the day's
// indicators above them (narrow and wide layouts) and what the payment state calls for: the
// payment notice, the disabled-account text in place of the rows, the rows in a box of 55 %
// of the window's height while the restaurant owes, or the empty view. Every read updates
// the rows in place (same widgets, same scroll position); a new payment state changes only
// the part that depends on it, without reading again.
#pragma once

#include "domain/api_result.h"
#include "domain/models/order_model.h"
#include "domain/models/restaurant_indicators_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class OrderRow;
class QLabel;
class QScrollArea;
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
  // A tap on a row selects the order in place (true) or opens its detail (false).
  void setSelectInPlace(bool inPlace) { selectInPlace_ = inPlace; }
  bool selectInPlace() const { return selectInPlace_; }

  ReadView* readView() const { return read_; }
  QScrollArea* rowsArea() const { return rowsArea_; }
  // The rows in list order.
  QList<OrderRow*> rows() const;
  OrderRow* rowFor(const QString& orderId) const;
  SwipeRow* swipeRowFor(const QString& orderId) const;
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

 private:
  struct Entry {
    QWidget* outer = nullptr;  // the row, or the swipe row around a pickup row
    OrderRow* row = nullptr;
    bool pickup = false;
  };
  void applyList(const QList<OrderModel>& orders);
  Entry makeEntry(const OrderModel& order);
  void applyPaymentPart();

  ReadView* read_;
  QWidget* column_;
  QVBoxLayout* columnLayout_;
  QPointer<IndicatorBand> band_;
  QWidget* notice_;
  QWidget* disabledFull_;   // the list has orders
  QWidget* disabledEmpty_;  // the list is empty
  QWidget* empty_;
  QScrollArea* rowsArea_;
  QWidget* rowsHolder_;
  QVBoxLayout* rowsLayout_;
  QWidget* filler_;
  QHash<QString, Entry> entries_;
  QList<QString> order_;  // keys in list order
  QList<OrderModel> orders_;
  bool answered_ = false;
  int boxHeight_ = -1;
  bool owing_ = false;
  bool blocked_ = false;
  bool selectInPlace_ = false;
};
