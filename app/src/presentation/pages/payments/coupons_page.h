// The restaurant's discount coupons (a tab of the bottom bar): one card per coupon with its
// visibility and state, the edit sheet (add button, double tap), the usage statistics, and a
// swipe that ends a coupon's validity (right) or deletes it (left) after a confirmation. Each
// card's actions act on the coupon that card shows. Only the cards on screen are built.
#pragma once

#include "core/wall_clock.h"
#include "domain/models/restaurant_coupons_model.h"
#include "presentation/framework/navigator.h"
#include "presentation/widgets/swipe_row.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class LazyColumn;
class QLayout;
class QVBoxLayout;
class ReadView;
class RestaurantCouponsProvider;
class TopBar;
class UserPreferencesRepositoryImpl;
namespace payments_ui {
class LazyList;
}

class CouponsPage : public QWidget {
  Q_OBJECT
 public:
  explicit CouponsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantCouponsProvider> provider = nullptr,
                       QWidget* parent = nullptr);
  ~CouponsPage() override;

  // Builds the list again: a new read.
  void refresh();
  ReadView* readView() const { return read_; }
  // The coupons of the latest successful read.
  const std::optional<QList<RestaurantCouponsModel>>& coupons() const { return coupons_; }
  QWidget* list() const;
  // The cards, built while on screen.
  LazyColumn* column() const;

  RouteResult openDetails(const RestaurantCouponsModel* coupon);  // null: a new coupon
  RouteResult openStatistics(const RestaurantCouponsModel& coupon);
  void askClose(const RestaurantCouponsModel& coupon);
  void askDelete(const RestaurantCouponsModel& coupon);

  // Valid while its expiry instant lies after `now`; a date that cannot be read is expired.
  static bool isValid(const RestaurantCouponsModel& coupon, const QDateTime& now = wall_clock::now());
  // The expiry the sheets get: the parsed date, or now when it cannot be read.
  static QDateTime expiryOf(const RestaurantCouponsModel& coupon);

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void updateLeading();
  // The dialog of a swipe; its button runs `action` on the coupon `id`.
  void confirm(qint64 id, const QString& title, const QString& text, const QString& button, const QString& failed,
               QCoro::Task<std::optional<QString>> (*action)(std::shared_ptr<RestaurantCouponsProvider>, qint64));
  void showCoupons(const QList<RestaurantCouponsModel>& coupons);
  void addIntroduction(QVBoxLayout* column);
  QWidget* card(const RestaurantCouponsModel& coupon);
  QLayout* cardTitle(const RestaurantCouponsModel& coupon);
  QLayout* cardChips(const RestaurantCouponsModel& coupon, bool valid);
  static SwipeRow::Background closeBand();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<RestaurantCouponsProvider> provider_;
  std::optional<QList<RestaurantCouponsModel>> coupons_;
  TopBar* bar_;
  bool leadingSet_ = false;
  bool backShown_ = false;
  ReadView* read_;
  payments_ui::LazyList* list_;
};
