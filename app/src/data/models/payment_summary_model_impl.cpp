/*
 * Turns payment summary JSON into plain model values. The summary reader fills the totals and then
 * passes the row reader to list for "details", so one call yields the summary with its rows. Both
 * readers return by value and keep no state.
 */
#include "data/models/payment_summary_model_impl.h"

using namespace jsonread;

PaymentSummaryDetailModel PaymentSummaryDetailModelImpl::fromJson(const Json& json) {
  PaymentSummaryDetailModel m;
  m.restaurantId = integer(json, "restaurant_id");
  // The order goes through valueText with an empty string as the default, unlike created, which
  // goes through text.
  m.order = valueText(json, "order", QString());
  m.subtotal = decimal(json, "subtotal");
  m.comision = decimal(json, "comision");
  m.created = text(json, "created");
  return m;
}

PaymentSummaryModel PaymentSummaryModelImpl::fromJson(const Json& d) {
  requireObject(d, "payment summary");
  PaymentSummaryModel m;
  m.restaurantId = integer(d, "restaurant_id");
  m.restaurantName = text(d, "restaurant_name");
  m.totalServicios = integer(d, "total_servicios");
  m.servicios = integer(d, "servicios");
  m.serviciosTarjeta = integer(d, "servicios_tarjeta");
  m.serviciosEfectivo = integer(d, "servicios_efectivo");
  m.ingreso = decimal(d, "ingreso");
  m.ingresoTarjeta = decimal(d, "ingreso_tarjeta");
  m.ingresoEfectivo = decimal(d, "ingreso_efectivo");
  m.comision = decimal(d, "comision");
  // This key and the two retencion keys carry capitals; keep the spelling, since JSON member names
  // are case-sensitive.
  m.ivaDeComision = decimal(d, "IVA_de_comision");
  m.montoTarjeta = decimal(d, "monto_tarjeta");
  m.retencionISR = decimal(d, "retencion_ISR");
  m.retencionIVA = decimal(d, "retencion_IVA");
  m.impuestoaplicable = integer(d, "impuestoaplicable");
  m.canceledorders = integer(d, "canceledorders");
  m.totalcanceledorders = decimal(d, "totalcanceledorders");
  // The row reader is passed as a function pointer, so it has to stay static.
  m.details = list(d, "details", &PaymentSummaryDetailModelImpl::fromJson);
  return m;
}
