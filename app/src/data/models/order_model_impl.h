// The reader of an order row.
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/order_model.h"

struct OrderModelImpl : OrderModel {
  static OrderModel fromJson(const jsonread::Json& json);
};
