/*
 * Declares the static reader that turns JSON into a NotificationsModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/notifications_model.h"

struct NotificationsModelImpl : NotificationsModel {
  static NotificationsModel fromJson(const jsonread::Json& json);
};
