// The readers of a whole order, its lines and their extras.
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/order_detail_model.h"

struct OrderDetailItemExtraModelImpl : OrderDetailItemExtraModel {
  static OrderDetailItemExtraModel fromJson(const jsonread::Json& json);
};

struct OrderDetailItemModelImpl : OrderDetailItemModel {
  static OrderDetailItemModel fromJson(const jsonread::Json& json);
};

struct OrderDetailModelImpl : OrderDetailModel {
  static OrderDetailModel fromJson(const jsonread::Json& json);
};
