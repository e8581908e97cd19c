// The order actions of one page, the dashboard or the order detail page: the accept and
// reject dialogs, the packaging charge, "¡ORDEN LISTA!" and the pickup hand-over. Both places
// share this code; what differs between them is decided here, by `place`, through the one
// table of differences (Policy).
#pragma once

#include "domain/models/order_detail_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NotificationsProvider;
class OrderProvider;
class QPushButton;
class UserPreferencesRepositoryImpl;

class OrderActions : public QObject {
  Q_OBJECT
 public:
  enum class Place { Dashboard, DetailPage };

  // Everything in which the dashboard's pane and the detail page differ.
  struct Policy {
    // Rendering.
    bool titleOffersAnswer;       // "RECHAZAR" and "ACEPTAR" under the title of a pending order
    int gapAfterDate;             // between the date and the answer buttons' row
    bool linesShowTotals;         // a line shows price x quantity formatted, else its price as received
    bool amountsFormatted;        // packaging and discount formatted, else as received
    bool subtotalNetOfRetention;  // "SUBTOTAL" shows sub_total - restaurant_fee_payment
    bool showsRetentionLine;      // "RETENCION DE COMISIONES ZORP"
    bool handOverNeedsOpenOrder;  // "ENTREGAR" only while the order is not finished
    int gapBelowHandOver;
    bool twoColumnsWhenWide;      // two columns side by side above kWideLayout pixels
    // A rebuild of the page reads the order again (the dashboard) or shows what the page
    // holds (the detail page): after a packaging update, "¡ORDEN LISTA!" or a hand-over
    // whose dialog was closed meanwhile, only the former calls `refresh`.
    bool rebuildReads;
  };
  static const Policy& policyOf(Place place);
  // Wider than this, the detail page shows two columns.
  static constexpr int kWideLayout = 600;

  struct Hooks {
    // The dashboard's silencing of the alert (unused on the detail page).
    std::function<void()> stopFile;
    // After an action: the dashboard rebuilds (reads again), the detail page reads its order.
    std::function<void()> refresh;
  };

  OrderActions(Place place, QWidget* page, UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders,
               std::shared_ptr<NotificationsProvider> notifications, Hooks hooks);

  Place place() const { return place_; }
  const Policy& policy() const { return policyOf(place_); }
  QWidget* page() const { return page_; }
  UserPreferencesRepositoryImpl& preferences() const { return prefs_; }
  const std::shared_ptr<OrderProvider>& orders() const { return orders_; }
  const std::shared_ptr<NotificationsProvider>& notifications() const { return notifications_; }
  const Hooks& hooks() const { return hooks_; }

  // Open their dialog over the page and return at once.
  void crearEmergenteAceptar(const QString& orderId);
  void crearEmergenteRechazar(const QString& orderId);
  void confirmOrderReady(const OrderDetailModel& order);
  // The packaging dialog for the order; after a success packagingChanged carries the amount.
  void crearAgregarEmpaque(const QString& orderId);
  // The hand-over confirmation of a pickup order ("ENTREGAR").
  void confirmHandOver(const OrderDetailModel& order);

  // "¡ORDEN LISTA!" for the top bar, or null when it is not shown for this order. `loaded`:
  // the page has shown the order once; `delivery`: the order is a delivery order. The button
  // follows the order's stored ready flag (disabled once it is set).
  QWidget* orderReadyButton(const OrderDetailModel& order, bool loaded, bool delivery);

  // When each thing is offered.
  static bool orderReadyShown(const OrderDetailModel& order, bool loaded, bool delivery);
  bool packagingEditable(const OrderDetailModel& order) const;
  bool handOverShown(const OrderDetailModel& order, bool delivery) const;
  // The courier's user id, or 0 when the order has none (empty, "0", not a whole number).
  static qint64 courierId(const OrderDetailModel& order);

  // The packaging field's text, kept for the page's whole life ("0" at first).
  const QString& packagingText() const { return packagingText_; }

 signals:
  // The backend took a packaging amount: `amount` with exactly two decimals ("12.50").
  void packagingChanged(const QString& orderId, const QString& amount);

 private:
  void openAnswerDialog(const QString& orderId, bool accept);

  Place place_;
  QPointer<QWidget> page_;
  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<OrderProvider> orders_;
  std::shared_ptr<NotificationsProvider> notifications_;
  Hooks hooks_;
  QString packagingText_ = QStringLiteral("0");
};
