// One rendering of an order, for the dashboard's selected-order pane and the order detail
// page: title, person cards, the order lines, the amounts and, where it applies, the
// packaging charge and the pickup hand-over. What differs between the two places is decided
// by the actions' place (OrderActions::Policy).
#pragma once

#include "domain/models/order_detail_model.h"
#include "presentation/pages/orders/order_actions.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;
namespace ui {
class FocusKeeper;
}

class OrderView : public QWidget {
  Q_OBJECT
 public:
  explicit OrderView(OrderActions* actions, QWidget* parent = nullptr);

  // Shows an order; `delivery` is the delivery flag that travels with it. Throws
  // std::invalid_argument, and keeps showing what it showed, when one of the order's amounts
  // is not a number (a missing commission retention counts as 0).
  void setOrder(const OrderDetailModel& order, bool delivery);
  // Builds again from what it holds (a preference may have changed). Blocks whose content
  // is unchanged stay as they are (a turned card stays turned), and so do scroll positions.
  void rebuild();

  const OrderDetailModel& order() const { return order_; }
  bool delivery() const { return delivery_; }
  bool hasOrder() const { return hasOrder_; }
  // The detail page's two columns, side by side, above OrderActions::kWideLayout pixels.
  bool isTwoColumns() const { return twoColumns_; }

  // One line of the payment block.
  struct PaymentLine {
    QString label;
    QString value;
    bool bold = false;
    bool editable = false;
    bool operator==(const PaymentLine&) const = default;
  };
  // The payment block's lines above the payment method (dividers aside). Throws
  // std::invalid_argument for an amount that is not a number.
  static QList<PaymentLine> paymentLines(const OrderDetailModel& order, const OrderActions::Policy& policy,
                                         bool packagingEditable);
  // What an order line and one of its extras show after the "$".
  static QString lineValue(const OrderDetailItemModel& line, const OrderActions::Policy& policy);
  static QString extraValue(const OrderDetailItemExtraModel& extra, const OrderActions::Policy& policy);

 signals:
  // An order was shown by setOrder.
  void shown();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Block {
    QPointer<QWidget> widget;
    QString key;
  };
  void render();
  void arrange();
  void arrangeTwoColumns();
  void arrangeOneColumn();
  // A scrolling part of the arrangement; `column` receives its layout.
  QScrollArea* scrollingColumn(QVBoxLayout** column, int side);
  static void addBlock(QVBoxLayout* column, Block& block);
  void addHeader(QVBoxLayout* column);  // the title and the cards
  void addBody(QVBoxLayout* column);    // the lines, the payment and the hand-over
  // The title and the cards would leave the scrolling part less than kMinScrollingHeight.
  bool headerCrowds() const;
  static constexpr int kMinScrollingHeight = 160;
  // Replaces a block when its key changed; true when it did.
  bool place(Block& block, const QString& key, const std::function<QWidget*()>& build);

  QWidget* crearTitulo(const OrderDetailModel& order);
  QWidget* crearTarjeta(int kind, const QString& name, const QString& secondLine, const QString& phone,
                        const QString& latitude, const QString& longitude, const QString& image);
  QWidget* crearDetallePedido(const QList<OrderDetailItemModel>& lines);
  QWidget* crearItemOrden(const OrderDetailItemModel& line);
  QWidget* crearItemExtraOrden(const OrderDetailItemExtraModel& extra);
  QWidget* itemRow(bool extra, const QString& name, const QString& quantity, const QString& value);
  QWidget* crearInstruccionesOrden(const QString& instructions);
  QWidget* crearCuerpo(const OrderDetailModel& order, const QList<PaymentLine>& lines);
  QWidget* itemCuerpo(const QString& label, const QString& value, bool bold, bool isEditable = false);
  QWidget* closePickupOrder(const OrderDetailModel& order);

  QPointer<OrderActions> actions_;
  OrderDetailModel order_;
  bool delivery_ = false;
  bool hasOrder_ = false;
  bool twoColumns_ = false;
  bool headerScrolls_ = false;
  bool atTop_ = false;  // the order being rendered is another one: its scrolling parts start at the top
  QList<PaymentLine> lines_;
  Block title_, customer_, courier_, items_, payment_, handOver_;
  QWidget* arrangement_ = nullptr;
  QList<QPointer<QScrollArea>> scrolls_;
  ui::FocusKeeper* keeper_ = nullptr;  // while render() runs
};
