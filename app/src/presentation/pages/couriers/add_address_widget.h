// The add-address form, a sheet over the address book: look the place up by text or by a
// pasted map link, pick a result (its street and city come from its coordinates), complete
// the contact's name and phone and save. A saved address becomes the default one and the
// book opens afresh.
#pragma once

#include "core/json/json_reader.h"
#include "core/models/location_results_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class AddressProvider;
class UserPreferencesRepositoryImpl;
namespace ui {
class FilledField;
}
class LazyColumn;
class LocationBloc;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

class AddAddressWidget : public QWidget {
  Q_OBJECT
 public:
  // Without a provider the address book's own (oAddressProvider) is used.
  explicit AddAddressWidget(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<AddressProvider> provider = nullptr,
                            QWidget* parent = nullptr);
  ~AddAddressWidget() override;

  double latitude() const { return latitude_; }
  double longitude() const { return longitude_; }
  QString country() const { return country_; }
  QString postalCode() const { return postalCode_; }
  QString contactPhone() const { return contactPhone_; }
  bool isFormAlone() const { return formAlone_; }
  // The search's list: the field, then the places found or the form.
  LazyColumn* findList() const { return findList_; }

  QCoro::Task<> pick(LocationResultsModel result);
  // Searches the field's text; the search's list shows the answer.
  QCoro::Task<> search(QString query);
  QCoro::Task<> guardar();

  // The first component of a geocoding result's "address_components" whose "types" holds
  // `type`: its "long_name"; nothing when none does.
  static std::optional<QString> findComponent(const jsonread::Json& components, const QString& type);

  static constexpr int kSearchPauseMs = 700;

 private:
  QWidget* buildFindContainer();
  QWidget* createFindLocation();
  QWidget* buildFindRow(int index);
  QWidget* createForm();
  void refreshResults();
  bool validate();
  LocationBloc* bloc();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<AddressProvider> provider_;
  double latitude_ = 0.0;
  double longitude_ = 0.0;
  QString country_;
  QString postalCode_;
  QString contactPhone_;
  bool formAlone_ = false;
  bool saving_ = false;
  QTimer searchTimer_;
  bool searched_ = false;      // this sheet has searched
  bool searchFailed_ = false;  // its newest search ended without an answer
  int searchGeneration_ = 0;

  QStackedLayout* views_;
  // The search's list: the field, then the heading, a divider and the places, or the form.
  static constexpr int kFirstPlaceRow = 3;
  LazyColumn* findList_;
  QList<LocationResultsModel> places_;
  QWidget* form_;
  QVBoxLayout* formAloneHolder_;
  QLineEdit* search_;
  ui::FilledField* searchField_;
  QLineEdit* street_;
  QLineEdit* city_;
  QLineEdit* name_;
  QLineEdit* phone_;
  ui::FilledField* streetField_;
  ui::FilledField* cityField_;
  ui::FilledField* nameField_;
  ui::FilledField* phoneField_;
};
