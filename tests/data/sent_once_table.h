// What the table of every data-layer operation must show against a server that takes each
// request and closes the connection without answering: a change (anything but a read) reaches
// the server exactly once and ends as no answer; a read may be sent again. Shared by the Linux
// suite and the Windows one under wine (our Qt for Windows).
#pragma once

#include "request_table.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace sent_once {

// A read changes nothing on the backend: get…, is…, the price quote, the versions, the login.
bool isRead(const QByteArray& path);

struct Plan {
  QByteArray change;           // the row's first request that changes something; empty for a read
  QList<QByteArray> answered;  // the reads before it, answered with answerBody
  QByteArray answerBody = "{\"data\":[]}";
};
Plan planOf(const RequestRow& row);

// The row's outcome: "no answer" when the operation failed for want of an answer, else its
// summary (or what else it threw).
QString outcomeOf(const std::function<QString()>& call);

// Empty when what arrived (request paths, in order) and the outcome are right; else why not.
QString judge(const Plan& plan, const QList<QByteArray>& arrived, const QString& outcome);

}  // namespace sent_once
