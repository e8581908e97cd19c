// The saved-address picker of a courier request: the restaurant's frequent addresses ten at
// a time (the next ten at the end of the list), filtered by a text the backend matches;
// "USAR" closes the page with that address, the back button with none. A read that gives no
// list leaves an empty list saying why, not the empty-list text.
#pragma once

#include "domain/models/address_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class AddressProvider;
class PagedList;
class QLineEdit;
class QToolButton;
class UserPreferencesRepositoryImpl;

class MandadoAddressPage : public QWidget {
  Q_OBJECT
 public:
  // Without a provider the page's own (addressProvider) is used.
  explicit MandadoAddressPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider = nullptr,
                              QWidget* parent = nullptr);

  // The page's own provider, made at its first use and kept for the run.
  static std::shared_ptr<AddressProvider>& addressProvider();

  const QList<AddressModel>& addresses() const { return addresses_; }
  int skip() const { return skip_; }
  bool isLoading() const { return loading_; }
  QString listText() const { return listText_; }
  PagedList* list() const { return list_; }

  static constexpr int kPageSize = 10;
  static constexpr int kSearchPauseMs = 500;
  static constexpr int kReloadPauseMs = 300;

  QCoro::Task<> onRefresh();
  QCoro::Task<> onRefreshwithText(QString text);
  QCoro::Task<> addRecords();

 private:
  QWidget* createTitle();
  void createList();
  QWidget* createAddressItem(const AddressModel& address);
  QCoro::Task<> firstPage(QString text);
  QCoro::Task<> load(int generation, QString text, int skip);
  void showRows();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<AddressProvider> provider_;
  int skip_ = 0;
  bool loading_ = false;
  QList<AddressModel> addresses_;
  QString listText_;
  int generation_ = 0;  // a first page asked for later drops the answers of the earlier list
  QLineEdit* search_;
  QToolButton* clear_;
  QTimer debounce_;
  PagedList* list_;
};
