// The table of every backend operation of the order, account, figures, versions and
// notification families: how to call it, the exact requests it must send, the scripted
// replies, and the outcome. New families add rows in their own table file.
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
