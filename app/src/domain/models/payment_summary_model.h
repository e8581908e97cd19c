// The commission balance of one cut, with one detail per order.
#pragma once

#include <QList>
#include <QString>

struct PaymentSummaryDetailModel {
  qint64 restaurantId = 0;  // restaurant_id
  QString order;            // the order's id as text
  double subtotal = 0.0;    // the restaurant's earning
  double comision = 0.0;
  QString created;

  bool operator==(const PaymentSummaryDetailModel&) const = default;
};

struct PaymentSummaryModel {
  qint64 restaurantId = 0;  // restaurant_id
  QString restaurantName;   // restaurant_name
  qint64 totalServicios = 0;
  qint64 servicios = 0;
  qint64 serviciosTarjeta = 0;
  qint64 serviciosEfectivo = 0;
  double ingreso = 0.0;
  double ingresoTarjeta = 0.0;
  double ingresoEfectivo = 0.0;
  double comision = 0.0;
  double ivaDeComision = 0.0;   // IVA_de_comision
  double montoTarjeta = 0.0;
  double retencionISR = 0.0;    // retencion_ISR
  double retencionIVA = 0.0;    // retencion_IVA
  qint64 impuestoaplicable = 0;
  qint64 canceledorders = 0;
  double totalcanceledorders = 0.0;
  QList<PaymentSummaryDetailModel> details;

  bool operator==(const PaymentSummaryModel&) const = default;
};
