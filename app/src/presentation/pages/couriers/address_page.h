// The restaurant's book of frequent delivery addresses: listed page by page, reloaded by a
// pull, an address deleted after a confirmation (swipe to the left), one marked as the
// default; "+" opens the add-address form as a sheet over the book. A read that fails, gets no
// answer or cannot be read leaves an empty book saying why, not the empty-book text; a delete
// or a new default the backend did not make is said with its cause.
#pragma once

#include "domain/models/address_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

class AddressProvider;
class PagedList;
class QLabel;
class UserPreferencesRepositoryImpl;

// The book's provider, shared with the add-address form; made at its first use, kept for
// the run.
std::shared_ptr<AddressProvider>& oAddressProvider();

class AddressPage : public QWidget {
  Q_OBJECT
 public:
  // Without a provider the book's own (oAddressProvider) is used.
  explicit AddressPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider = nullptr,
                       QWidget* parent = nullptr);

  const QList<AddressModel>& addresses() const { return addresses_; }
  int pageOffset() const { return offset_; }
  bool isLoading() const { return loading_; }
  PagedList* list() const { return list_; }

  QCoro::Task<> addRecords();
  QCoro::Task<> onRefresh();
  // What the row's gestures do.
  void confirmDelete(const AddressModel& address);
  QCoro::Task<> makeDefault(AddressModel address);
  void openAddAddress();

  static constexpr int kPageSize = 10;
  static constexpr int kReloadPauseMs = 300;

 private:
  QWidget* createTitle();
  QWidget* createAddressItem(const AddressModel& address);
  QWidget* createAddAddress();
  QCoro::Task<> load(int generation, int offset);
  QCoro::Task<> deleteAddress(AddressModel address, QWidget* dialog);
  void showHint();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<AddressProvider> provider_;
  QList<AddressModel> addresses_;
  int offset_ = 0;
  bool loading_ = false;
  int generation_ = 0;  // a refresh drops the answers of the list it replaced
  PagedList* list_;
  QLabel* hint_;
};
