// The table of every backend operation: how to call it, the exact requests it must send, the
// scripted replies, and the outcome. The order, account, figures, versions and notification
// rows are in request_table.cpp; the other families add theirs in their own table files.
#pragma once

#include "data_test_env.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

struct ExpectedRequest {
  QByteArray method;
  QByteArray path;
  QByteArray body;  // multipart boundaries written "BOUNDARY"; "{TODAY}" is today's weekday name
};

struct RequestRow {
  const char* name;
  std::function<QCoro::Task<QString>(DataEnv&)> call;  // the outcome's summary
  std::vector<ExpectedRequest> requests;
  std::vector<ScriptedReply> replies;
  QString outcome;
};

const std::vector<RequestRow>& requestTable();
// A data row "row" (its index in the table) per operation, named after it.
void addRequestTableRows();

// Menus, extras, menu schedules, opening hours, ratings (request_table_menus.cpp).
void addMenuRows(std::vector<RequestRow>& t);
// Addresses, location, coupons, benefits, payment information, transactions
// (request_table_customers.cpp).
void addCustomerRows(std::vector<RequestRow>& t);
