// The benefit form of the benefit list's sheet: the offer, the audience and the last valid
// day; the business, city and contact come from the restaurant (or the benefit) and cannot be
// edited. Saving checks every field, then creates (id 0) or changes the benefit.
#pragma once

#include "presentation/framework/navigator.h"
#include "presentation/widgets/edit_sheet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class BenefitsProvider;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class UserPreferencesRepositoryImpl;

struct RoleOption {
  QString value;
  QString label;
};

class CreateBenefitsPage : public SheetPanel {
  Q_OBJECT
 public:
  CreateBenefitsPage(UserPreferencesRepositoryImpl& prefs, qint64 taxId, qint64 id, QString benefit, QString commerce,
                     std::optional<QString> role, QString otherField, QString contact, QString latitude, QString longitude,
                     QDateTime expiry, QString image, QString cover, QWidget* parent = nullptr);
  ~CreateBenefitsPage() override;

  static constexpr int kMaxBenefitLength = 50;

  // Shows the sheet over the page that holds `context`.
  static RouteResult show(QWidget* context, CreateBenefitsPage* sheet);
  // More than one line break: the first stays, the others go.
  static QString limitMultilineInput(const QString& text);

  QPlainTextEdit* benefitField() const { return benefit_; }
  QLineEdit* expiryField() const { return expiry_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* roleChip(int index) const { return chips_[index]; }
  const std::optional<QString>& role() const { return role_; }
  bool isSaving() const { return saving_; }
  // The error texts shown under the fields and the chips, top to bottom.
  QStringList errors() const;

  void pickDate(const QDate& day);
  void selectDate();
  void toggleRole(int index);
  // Checks the form; false shows the errors.
  bool validate();
  void save();

  QSize sizeHint() const override;

 signals:
  // The save's answer was handled (tests): true for a success.
  void saveHandled(bool success);

 private:
  struct Field {
    QWidget* input;
    QLabel* error;
    std::function<QString()> text;
  };
  QVBoxLayout* form(const QString& benefit, const QString& commerce, const QString& otherField, const QString& contact);
  QWidget* benefitBlock(const QString& benefit);
  void limitBenefit();
  void showCount();
  QWidget* crearTextField(QWidget* input, const QString& symbol, const QString& label, QLabel** error);
  QWidget* crearRoleChip();
  void showRoles();
  void checkField(const Field& f);
  void setSaving(bool saving);

  UserPreferencesRepositoryImpl& prefs_;
  qint64 taxId_;
  qint64 id_;
  QString image_;
  QString cover_;
  QDateTime pageExpiry_;
  std::optional<QString> role_;
  std::shared_ptr<BenefitsProvider> provider_;
  bool saving_ = false;
  const QList<RoleOption> roleOptions_{{QStringLiteral("user"), QStringLiteral("Usuarios")},
                                       {QStringLiteral("rider"), QStringLiteral("Repartidores")}};

  QPlainTextEdit* benefit_;
  QLabel* counter_;
  QLineEdit* commerce_;
  QLineEdit* otherField_;
  QLineEdit* contact_;
  QLineEdit* expiry_;
  QString latitude_;
  QString longitude_;
  QList<Field> fields_;
  QPushButton* chips_[2];
  QLabel* roleError_;
  QPushButton* save_;
  QWidget* body_;
};
