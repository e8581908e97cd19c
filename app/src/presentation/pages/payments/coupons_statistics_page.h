// How a coupon has been used: uses spent of those allowed and whole days left, as two rings,
// and one card per order that redeemed it. Shown in the coupon list's sheet.
#pragma once

#include "core/wall_clock.h"
#include "domain/models/coupon_used_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class CircularProgressRing;
class CouponUsedProvider;
class LazyColumn;
class QLabel;
class QVBoxLayout;
class ReadView;

class CouponsStatisticsPage : public QWidget {
  Q_OBJECT
 public:
  CouponsStatisticsPage(QString code, qint64 id, qint64 limit, QDateTime expiry,
                        std::shared_ptr<CouponUsedProvider> provider = nullptr, QWidget* parent = nullptr);
  ~CouponsStatisticsPage() override;

  // Whole days from `now` to the expiry, truncated; 0 when it has passed.
  static qint64 timeElapsed(const QDateTime& expiry, const QDateTime& now = wall_clock::now());
  // Uses over the limit; a limit of 0 (or less) allows none, so any use fills the ring.
  static double usageFraction(qint64 uses, qint64 limit);

  ReadView* readView() const { return read_; }
  CircularProgressRing* usageRing() const { return usage_; }
  CircularProgressRing* daysRing() const { return days_; }
  const QList<CouponUsedModel>& uses() const { return uses_; }
  // The list of uses, while there is one.
  LazyColumn* usesList() const { return list_; }

  void refresh();
  QSize sizeHint() const override;

 private:
  void showUses(const QList<CouponUsedModel>& uses);

  QString code_;
  qint64 id_;
  qint64 limit_;
  QDateTime expiry_;
  std::shared_ptr<CouponUsedProvider> provider_;
  QList<CouponUsedModel> uses_;
  ReadView* read_;
  CircularProgressRing* usage_;
  CircularProgressRing* days_;
  QLabel* usageTitle_;
  QLabel* daysTitle_;
  QVBoxLayout* below_;
  LazyColumn* list_ = nullptr;
};
