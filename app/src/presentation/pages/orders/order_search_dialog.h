// The order search: a folio typed into the field is searched one second after the last key;
// the result's line opens the order's detail above the dialog, which stays open below it.
#pragma once

#include "domain/models/order_detail_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class OrderProvider;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ReadView;
class UserPreferencesRepositoryImpl;

class OrderSearchDialog : public QWidget {
  Q_OBJECT
 public:
  // `debounce` is the page's one-shot timer, restarted at each change of the field.
  OrderSearchDialog(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders, QTimer* debounce,
                    QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  const QString& query() const { return query_; }
  bool resultsShown() const;
  ReadView* results() const { return results_; }
  QString resultLine() const;
  QPushButton* verMasButton() const { return verMas_; }

 private:
  void setQuery(const QString& query);
  QLineEdit* buildField(QWidget* frame);
  // The result's block: its heading, the order's line and "VER MAS...".
  QWidget* buildResult();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<OrderProvider> orders_;
  QPointer<QTimer> debounce_;
  QString query_;
  QLineEdit* field_;
  ReadView* results_;
  QLabel* line_;
  QPushButton* verMas_;
};
