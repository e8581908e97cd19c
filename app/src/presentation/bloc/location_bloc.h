// The application-wide place-search state: the latest results and the query they answer.
#pragma once

#include "presentation/framework/change_notifier.h"

#include <QString>
#include <QVariantList>

class LocationBloc : public ChangeNotifier {
  Q_OBJECT
 public:
  using ChangeNotifier::ChangeNotifier;
  const QVariantList& results() const { return results_; }
  const QString& actualQuery() const { return actualQuery_; }

 private:
  QVariantList results_;
  QString actualQuery_;
};
