// The commission balance of the current cut: orders served, income, what the platform
// deducts, the resulting balance and the cut's orders; the PDF export in the app bar; the pay
// button, which on the desktop only says that card payment is not offered here. Narrow (600
// wide or less) and wide layouts; every build of the body reads the balance again.
#pragma once

#include "domain/models/payment_summary_model.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

class CheckMark;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
class QVBoxLayout;
class ReadView;
class RestaurantUserProvider;
class BalanceDetailModel;
class UserPreferencesRepositoryImpl;

class BalancePaymentPage : public QWidget {
  Q_OBJECT
 public:
  explicit BalancePaymentPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  ~BalancePaymentPage() override;

  static constexpr int kWideAbove = 600;
  // From this width the wide layout's detail list has the room of its four columns beside the
  // 400 px summary; below it the list goes under the summary.
  static constexpr int kSideBySideFrom = 840;

  bool includeAgreements() const { return includeAgreements_; }
  void setIncludeAgreements(bool include);
  const QString& cutDate() const { return cutDate_; }
  bool isWide() const { return wide_; }
  // The wide layout with the detail list beside the summary (else under it).
  bool isSideBySide() const { return wide_ && sideBySide_; }
  ReadView* readView() const { return read_; }
  // The pay button of the shown content, or null.
  QPushButton* payButton() const { return pay_; }
  QTableView* detailView() const { return table_; }

  // Builds the PDF of the cut (read again from the backend), saves it in the
  // application-support folder and opens it. Throws what ends it early: a read that
  // answered a failure writes no file.
  QCoro::Task<> PDFExport(QString fileTitle);
  // The app bar's PDF button: an export nobody waits for; what ended it early is told in an
  // alert.
  void exportPdf();

 signals:
  // A PDF export ended (tests); ok false when it ended in an error.
  void pdfExportFinished(bool ok);

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void buildBody();
  QWidget* checkRow();
  QWidget* detailPart();
  QWidget* summaryColumn(QWidget* checkRow, QWidget* detail, const QMargins& margins, int spacing, int gap);
  QWidget* contentPart(QWidget* checkRow, QWidget* detail);
  QWidget* waitingPart();
  void read();
  void scheduleRead();
  void showSummary(const PaymentSummaryModel& summary);
  QWidget* crearBotonPago();
  void showInfoDialog();
  int screenHeight() const;
  void fitTable();

  bool includeAgreements_ = true;
  UserPreferencesRepositoryImpl& prefs_;
  QString cutDate_;
  std::shared_ptr<RestaurantUserProvider> provider_;
  bool wide_ = false;
  bool sideBySide_ = false;
  bool built_ = false;
  bool readScheduled_ = false;

  QVBoxLayout* bodyHolder_ = nullptr;
  QPointer<QWidget> body_;
  QStackedLayout* waitingStack_ = nullptr;
  ReadView* read_ = nullptr;
  CheckMark* check_ = nullptr;
  QLabel* dateLine_ = nullptr;
  QVBoxLayout* figures_ = nullptr;
  QPointer<QWidget> figuresWidget_;
  QTableView* table_ = nullptr;
  BalanceDetailModel* model_ = nullptr;
  QPointer<QPushButton> pay_;
  QVBoxLayout* payHolder_ = nullptr;
};
