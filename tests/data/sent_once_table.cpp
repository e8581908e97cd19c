/*
 * Sorts a table row's expected requests into reads that get an answer and the one change that does
 * not, runs the operation, and turns what arrived into a verdict. planOf and judge share a
 * convention: an empty change marks a row made of reads alone. The strings of outcomeOf are the
 * other link, since judge compares them literally with "no answer".
 */
#include "sent_once_table.h"

#include "core/http/http_client.h"

#include <exception>

namespace sent_once {

bool isRead(const QByteArray& path) {
  // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path.
  const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
  return last.startsWith("get") || last.startsWith("is") || path == "/login" || path == "/order/calculateServicePrice" ||
         path.endsWith("/latest_version.txt");
}

Plan planOf(const RequestRow& row) {
  Plan plan;
  for (const ExpectedRequest& r : row.requests) {
    if (isRead(r.path)) {
      plan.answered << r.path;
      continue;
    }
    // The walk ends at the first change; later requests of the row do not enter the plan.
    plan.change = r.path;
    break;
  }
  if (plan.change.isEmpty()) plan.answered.clear();  // a read: nothing is answered
  return plan;
}

QString outcomeOf(const std::function<QString()>& call) {
  try {
    return call();
  } catch (const http::TransportError&) {
    return QStringLiteral("no answer");
  } catch (const std::exception& e) {
    return QStringLiteral("threw: ") + QString::fromUtf8(e.what());
  }
}

QString judge(const Plan& plan, const QList<QByteArray>& arrived, const QString& outcome) {
  QStringList seen;
  for (const QByteArray& p : arrived) seen << QString::fromLatin1(p);
  const QString got = QStringLiteral(" (arrived: %1; outcome: %2)").arg(seen.join(QStringLiteral(", ")), outcome);
  if (plan.change.isEmpty()) {
    // A read: it arrived, maybe more than once, and ended without an answer.
    if (arrived.isEmpty()) return QStringLiteral("the read never arrived") + got;
    if (outcome != QLatin1String("no answer")) return QStringLiteral("a read with its answer lost is no answer") + got;
    return {};
  }
  // A count of exactly one also ensures that arrived is not empty, which last() below needs.
  if (arrived.count(plan.change) != 1) return QStringLiteral("the change arrived %1 times").arg(arrived.count(plan.change)) + got;
  if (arrived.last() != plan.change) return QStringLiteral("something was sent after the change") + got;
  if (outcome != QLatin1String("no answer")) return QStringLiteral("a change with its answer lost is no answer") + got;
  return {};
}

}  // namespace sent_once
