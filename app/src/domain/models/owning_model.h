// Whether the restaurant owes commissions to the platform.
#pragma once

#include <QtGlobal>

struct OwningModel {
  double comisiones = 0.0;  // commissions owed
  qint64 limite = 0;        // debt limit
  bool debe = false;        // the restaurant owes
};
