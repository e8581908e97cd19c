// The restaurant's stored invoice data; each text "" when absent.
#pragma once

#include <QString>

struct BillingInfoModel {
  QString name;
  QString emailFacturacion;   // email_facturacion
  QString rfc;
  QString razonSocial;        // razon_social
  QString direccion;
  QString cp;
  QString ciudad;
  QString correoFacturacion;
  QString regimen;
};
