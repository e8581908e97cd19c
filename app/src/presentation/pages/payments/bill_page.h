// The receipt of a card payment: what was paid, by whom and when, with "Cerrar", "Compartir"
// (the page as a picture) and "Solicitar Factura", which slides the receipt up over the
// invoice form, filled in advance with the restaurant's stored tax data. Drawn only when the
// page is at least as high as it is wide.
#pragma once

#include "domain/models/billing_info_model.h"

#include <QImage>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class RestaurantUserProvider;
class TransactionProvider;
class UserPreferencesRepositoryImpl;

class BillPage : public QWidget {
  Q_OBJECT
 public:
  enum class ReceiptPosition { InPlace, Raised, Lowered };
  static constexpr int kRaise = 480;
  static constexpr int kFormTop = 250;

  // `argument`: a list whose first element is the paid amount as a decimal text.
  BillPage(UserPreferencesRepositoryImpl& prefs, const QVariant& argument, QWidget* parent = nullptr);
  ~BillPage() override;

  const QString& amountText() const { return amountText_; }
  ReceiptPosition receiptPosition() const { return position_; }
  bool showsReceipt() const;  // false: the "GIRA TU PANTALLA" view
  QWidget* receipt() const { return receipt_; }
  QLineEdit* rfcField() const { return rfc_; }
  QLineEdit* razonSocialField() const { return razonSocial_; }
  QLineEdit* direccionField() const { return direccion_; }
  QLineEdit* cpField() const { return cp_; }
  QComboBox* regimeList() const { return regime_; }
  const QString& regimen() const { return regimen_; }
  bool hasBillingInfo() const { return billingRead_; }

  // The receipt's actions.
  void solicitarFactura();
  void sendRequest();
  void takeScreenshotandShare();

  // A new file of its own in `folder` for the receipt's picture: "pago-<date>-<time>.png",
  // numbered when that name is taken; an existing file is never written over. Returns its
  // path; throws std::runtime_error when it cannot be written.
  static QString saveNewImage(const QString& folder, const QImage& image, const QDateTime& when);
  // Where receipt pictures go: the documents folder (tests point it elsewhere).
  static QString picturesFolder();
  static void setPicturesFolderForTesting(const QString& folder);

 signals:
  void billingInfoLoaded();
  void requestHandled(bool sent);
  void shared(const QString& path);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QWidget* crearComprobante();
  QWidget* crearSeccionFacturacion();
  QWidget* crearBotonSolicitarFactura();
  void setPosition(ReceiptPosition position);
  void placeReceipt();
  void fill(const BillingInfoModel& info);

  UserPreferencesRepositoryImpl& prefs_;
  QVariant argument_;
  QString amountText_;
  ReceiptPosition position_ = ReceiptPosition::InPlace;
  int offset_ = 0;
  QVariantAnimation slide_;
  QString billingEmail_;
  QString ciudad_;
  QString correoFacturacion_;
  QString regimen_;
  bool billingRead_ = false;
  std::shared_ptr<RestaurantUserProvider> user_;
  std::shared_ptr<TransactionProvider> transactions_;

  QStackedLayout* stack_;
  QWidget* portrait_;
  QWidget* landscape_;
  QWidget* form_;
  QWidget* receipt_;
  QWidget* shareAction_;
  QLabel* dateLine_;
  QLineEdit* rfc_;
  QLineEdit* razonSocial_;
  QLineEdit* direccion_;
  QLineEdit* cp_;
  QComboBox* regime_;
};
