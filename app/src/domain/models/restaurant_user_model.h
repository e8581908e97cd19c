// The restaurant's account as the backend answers it at login and in the account read.
// The empty account (every integer 0, text "" and flag false) is RestaurantUserModel{}.
#pragma once

#include <QString>

struct RestaurantUserModel {
  qint64 taxId = 0;         // tax_id: the restaurant's city id
  QString city;
  qint64 userId = 0;        // user_id
  qint64 restaurantId = 0;  // restaurant_id
  QString name;
  QString phone;
  QString email;
  QString image;            // relative path of the logo
  QString coverImage;       // cover_image: relative path of the banner
  QString deviceToken;      // device_token
  bool block = false;       // the account is blocked
  bool online = false;      // the restaurant is open
  QString callcenter;       // the call-centre phone
  bool bitEmpaque = false;  // bit_empaque: may add a packaging charge
  QString latitud;
  QString longitud;
  bool allowPayOnline = false;
  bool hasAgreement = false;  // has_agreement
  QString subrole;            // "" for the main account

  bool operator==(const RestaurantUserModel&) const = default;
};
