// The application-wide place-search state: the text of the last search started and the
// places found by the last search that answered. Views read it while they build and are
// rebuilt on each notification.
#pragma once

#include "core/models/location_results_model.h"
#include "core/async/change_notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class LocationBloc : public ChangeNotifier {
  Q_OBJECT
 public:
  using ChangeNotifier::ChangeNotifier;

  const QList<LocationResultsModel>& results() const { return results_; }
  const QString& actualQuery() const { return actualQuery_; }
  // Replaces the results without notifying (a view that starts a fresh search sheet).
  void setResults(QList<LocationResultsModel> results) { results_ = std::move(results); }

  // Searches the query and notifies once, when it answers: nothing for 2 characters or
  // fewer, a pasted link (beginning with "http") through the link resolver, any other text
  // through the place autocomplete. A search that a later one overtook answers nothing, so
  // that the results always belong to the query typed last. A failing autocomplete fails
  // the task and leaves the results empty, without a notification.
  QCoro::Task<> findLocations(QString query);

 private:
  QList<LocationResultsModel> results_;
  QString actualQuery_;
  int generation_ = 0;
};
