// How replies are mapped, once per distinct behaviour: statuses, the departures from the
// common mapping, offline, and the errors that end a call's task instead of a failure value.
#pragma once

#include "request_table.h"

// A call answered with scripted replies (or made offline); its outcome summary, or
// "error:transport" / "error:format" / "error:other" when its task ends with that error.
struct ReplyRow {
  const char* name;
  bool online;
  std::function<QCoro::Task<QString>(DataEnv&)> call;
  std::vector<ScriptedReply> replies;
  QString outcome;
  int requests;  // how many reached the server
};

const std::vector<ReplyRow>& replyTable();

// The rows of the menu, schedule, hours, rating, address, location, coupon, benefit and
// payment families (reply_table_families.cpp).
void addFamilyReplyRows(std::vector<ReplyRow>& t);
