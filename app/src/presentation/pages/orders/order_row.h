// One row of the dashboard's active-order list: "#id - name" and the time, the kind of order
// with its icon, "VER MAS..." and, while the order waits for its answer, "RECHAZAR" and
// "ACEPTAR". A waiting order reads black with an orange "SERVICIO: "; an answered one reads
// grey. The texts are painted; only the buttons are widgets, so long lists stay light. A row
// is updated in place with each new read.
#pragma once

#include "domain/models/order_model.h"

#include <QColor>
#include <QWidget>

class QPushButton;

class OrderRow : public QWidget {
  Q_OBJECT
 public:
  explicit OrderRow(const OrderModel& order, QWidget* parent = nullptr);

  // Repaints only when something shown changed.
  void setOrder(const OrderModel& order);
  const OrderModel& order() const { return order_; }

  // What the row shows (tests, screenshots).
  QString titleText() const;
  QString dateText() const;
  QString kindText() const;
  // The order waits for its answer: black texts and the two buttons.
  bool isActive() const { return !order_.hotelAccepted; }
  QString kindIcon() const;
  QColor kindIconColor() const;
  QColor textColor(bool highlighted) const;
  QPushButton* verMasButton() const { return verMas_; }
  QPushButton* aceptarButton() const { return aceptar_; }
  QPushButton* rechazarButton() const { return rechazar_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The look of the rows' buttons, set once on the widget that holds the rows (one sheet for
  // hundreds of rows instead of one per button).
  static const QString& styleSheet();

 signals:
  // A tap on the row or on "VER MAS...".
  void tapped();
  void aceptarPressed();
  void rechazarPressed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  void placeButtons();
  int rowHeight() const;

  OrderModel order_;
  QPushButton* verMas_;
  QPushButton* aceptar_;
  QPushButton* rechazar_;
  int naturalButtons_ = 0;  // both answer buttons' width with their usual padding
  bool hover_ = false;
};

// The text style of a row: size 12 in `weight`; black when active, orange when active and
// highlighted, grey when not active.
QFont modoFont(QFont::Weight weight);
QColor modoColor(bool active, bool highlighted);
