// The courier request ("mandado"): where the courier picks up and where it delivers, each
// chosen by a place search, a pasted map link, a saved address or the restaurant itself;
// the distance and the price the platform quotes for the charge type; whom to ask for, a
// phone, additional data and comments; and the request. Wider than 600 the page shows the
// route preview beside the points.
#pragma once

#include "core/models/location_results_model.h"
#include "domain/models/address_model.h"
#include "presentation/framework/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class LazyColumn;
class LocationBloc;
class OrderProvider;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class RaduverePreviewMapWindows;
class UserPreferencesRepositoryImpl;

class MandadoPage : public QWidget {
  Q_OBJECT
 public:
  explicit MandadoPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  MandadoPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<OrderProvider> orders, QWidget* parent = nullptr);
  ~MandadoPage() override;

  // The page's state, for the tests.
  QString originName() const { return originName_; }
  double originLat() const { return originLat_; }
  double originLng() const { return originLng_; }
  QString destinationName() const { return destinationName_; }
  double destinationLat() const { return destinationLat_; }
  double destinationLng() const { return destinationLng_; }
  double distance() const { return distance_; }
  double price() const { return price_; }
  // The price shown was quoted for the points and the charge type on screen: the request
  // can go.
  bool isPriced() const { return priced_; }
  QString chargeType() const { return chargeType_; }
  const QStringList& chargeTypes() const { return chargeTypes_; }
  bool isReady() const { return ready_; }
  bool isWide() const { return wide_; }
  QString searchText() const { return searchText_; }
  RaduverePreviewMapWindows* previewMap() const;
  QWidget* searchSheet() const { return sheet_; }
  // The open sheet's list: its head, the rows before the places, the places.
  LazyColumn* searchList() const;
  // The text sent as the request's summary.
  QString summaryText() const;

  // What the rows and the button do.
  void openSearchSheet(bool forOrigin);
  void swapPoints();
  void solicitar();

  static constexpr int kWideFrom = 601;
  // The wide layout's left column, and how far it gives way to leave the fields their room.
  static constexpr int kColumnWidth = 400;
  static constexpr int kNarrowestColumn = 290;
  static constexpr int kFieldsRoom = 300;
  static constexpr int kSearchPauseMs = 1000;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void initState();
  QWidget* buildNarrow();
  QWidget* buildLandscape();
  QWidget* pointRow(const QString& objectName, const QString& title, QWidget* trailing, std::function<void()> onTap,
                    QStackedWidget** picture, QLabel** caption, QLabel** name);
  QWidget* crearOrigen();
  QWidget* crearDestino();
  QWidget* crearContenedorBusqueda(bool forOrigin);
  QWidget* crearOtrosCampos();
  QWidget* crearDatosAdicionales();
  QWidget* crearBotonSolicitar();
  void narrowLayout();
  void landscapeLayout();
  void applyLayout(bool wide);

  void refresh();
  void refreshSheet();
  QWidget* buildSheetRow(int index);
  QWidget* savedRow();
  void closeSheet();
  // Searches the sheet's text; the sheet shows the answer.
  QCoro::Task<> search(QString query);
  QCoro::Task<> recompute();
  QCoro::Task<> chooseResult(LocationResultsModel result);
  QCoro::Task<> chooseSavedAddress();
  void chooseRestaurant();
  // Sets the origin or the destination.
  void setPoint(bool origin, const QString& name, double lat, double lng);
  // After a point was chosen: the new distance and price, then the page and no sheet.
  QCoro::Task<> takeChosenPoint();
  // Asks the price of the distance for the charge type; false when a later quote or the
  // page's end overtook it.
  QCoro::Task<bool> quote();
  // The alert of the last quote that gave no price, once.
  void tellQuoteFailure();
  QCoro::Task<> changeChargeType(QString type);
  QCoro::Task<> send();

  LocationBloc* bloc();

  // State.
  QString originName_;
  double originLat_ = 0;
  double originLng_ = 0;
  QString destinationName_;
  double destinationLat_ = 0;
  double destinationLng_ = 0;
  double distance_ = 0;
  double price_ = 0;
  bool priced_ = false;
  bool quoting_ = false;
  QString quoteFailure_;
  QString chargeType_;
  QStringList chargeTypes_;
  QString contact_;
  QString phone_;
  QString additional_;
  QString comments_;
  bool ready_ = true;
  QScrollArea* leftScroll_ = nullptr;
  QString searchText_;
  QTimer debounce_;
  int quoteGeneration_ = 0;
  int searchGeneration_ = 0;
  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<OrderProvider> orders_;

  // Views.
  bool wide_ = false;
  bool laidOut_ = false;
  QStackedLayout* layouts_;
  QWidget* narrow_;
  QWidget* landscape_;
  QVBoxLayout* narrowHeader_;
  QVBoxLayout* narrowFields_;
  QVBoxLayout* leftColumn_;
  QVBoxLayout* rightColumn_;
  QVBoxLayout* bottomBar_;
  QWidget* originRow_;
  QWidget* destinationRow_;
  QWidget* otherFields_;
  QWidget* amountRow_;
  QStackedWidget* originPicture_;
  QStackedWidget* destinationPicture_;
  QLabel* originText_;
  QLabel* destinationText_;
  QLabel* distanceText_;
  QLabel* amount_;
  QPushButton* request_;
  QLineEdit* contactField_;
  QLineEdit* phoneField_;
  QPlainTextEdit* additionalField_;
  QPlainTextEdit* commentsField_;
  QComboBox* chargeTypeBox_;
  QPointer<RaduverePreviewMapWindows> map_;

  // The open search sheet: its list holds the field at its head, the rows before the places,
  // the places, then the row that says there are none, or that the search failed.
  enum class SheetRow { Head, Heading, Restaurant, Saved, Divider, NoResults };
  QPointer<QWidget> sheet_;
  bool sheetForOrigin_ = false;
  QPointer<QLineEdit> sheetField_;
  QPointer<LazyColumn> sheetList_;
  QVector<SheetRow> sheetRows_;
  int sheetResultsFrom_ = 0;
  QList<LocationResultsModel> sheetResults_;
  bool searchFailed_ = false;  // the newest search ended in an error
  bool sheetFailed_ = false;   // what the rows of the sheet show
  OpenRoute waitDialog_;
};
