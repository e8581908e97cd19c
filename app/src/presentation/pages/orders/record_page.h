// The order history: the restaurant's orders of one chosen day among the last 180 days and
// today, with the day's number of services and income. Narrow windows pick the day on a
// date strip, wide ones on a month calendar; each row opens the order detail page.
#pragma once

#include "domain/models/order_model.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class DateStrip;
class LazyColumn;
class MonthCalendar;
class OrderProvider;
class QStackedLayout;
class QVBoxLayout;
class ReadView;
class UserPreferencesRepositoryImpl;

class RecordPage : public QWidget {
  Q_OBJECT
 public:
  explicit RecordPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  // Tests: the provider the page reads with.
  RecordPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders, QWidget* parent = nullptr);

  static constexpr int kDaysBack = 180;
  static constexpr int kWideLayout = 600;

  QDate chosenDate() const { return chosen_; }
  // What picking a day on the strip or the calendar does.
  void choose(QDate date);
  bool isWide() const { return wide_; }

  DateStrip* dateStrip() const { return strip_; }
  MonthCalendar* calendar() const { return calendar_; }
  ReadView* dayView() const { return day_; }
  const QList<OrderModel>& ordenes() const { return ordenes_; }
  // The shown day's rows, or null for an empty day.
  LazyColumn* dayList() const;

  // "2025/3/7": year, month and day without leading zeros.
  static QString dateText(QDate date);
  // The day's income: price - raduvere_fee - rider_tip summed, in cents. Throws
  // std::invalid_argument for an amount that is not a number.
  static qint64 incomeCents(const QList<OrderModel>& orders);
  // "$ 225.00".
  static QString incomeText(qint64 cents);
  // What a row sold: price + wallet_payment - raduvere_fee - rider_tip, rounded to cents and
  // written as the shortest decimal ("$150.0", "$87.5"). Throws like incomeCents.
  static QString rowAmount(const OrderModel& order);

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void arrange(bool wide);
  void crearListado();
  QWidget* crearIndicadores(int count, qint64 incomeCents);
  // A row laid out for a list `width` wide.
  QWidget* crearItemServicio(const OrderModel& order, const QString& sold, int width);
  // The row's amount and its "VER MAS..." that opens the order.
  QWidget* soldAmountWithMore(const OrderModel& order, const QString& sold);
  QWidget* dayContent(const QList<OrderModel>& orders);

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<OrderProvider> orders_;
  QDate chosen_;
  QList<OrderModel> ordenes_;
  bool wide_ = false;
  bool arranged_ = false;
  bool shownOnce_ = false;
  QStackedLayout* layouts_ = nullptr;
  QWidget* narrow_ = nullptr;
  QWidget* wideHolder_ = nullptr;
  QVBoxLayout* narrowSlot_ = nullptr;
  QVBoxLayout* wideSlot_ = nullptr;
  DateStrip* strip_ = nullptr;
  MonthCalendar* calendar_ = nullptr;
  ReadView* day_ = nullptr;
  QPointer<LazyColumn> list_;
};
