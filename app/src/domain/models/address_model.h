// A saved delivery address of the restaurant's book.
#pragma once

#include <QString>

struct AddressModel {
  qint64 id = 0;
  QString street;
  QString apartment;
  QString city;
  QString state;
  QString zip;                // a text here, unlike the restaurant location's
  QString country;
  double lat = 0.0;
  double lng = 0.0;           // "long"
  QString instructions;       // the name of the person to ask for
  qint64 defaultAddress = 0;  // 1 for the default address
  qint64 userId = 0;          // user_id: the owner
  QString contactPhone;       // contact_phone

  bool operator==(const AddressModel&) const = default;
};
