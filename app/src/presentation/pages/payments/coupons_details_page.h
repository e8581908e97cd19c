// The coupon form of the coupon list's sheet: code, discount, last valid day, uses allowed and
// public or private. "GUARDAR CUPÓN" creates (id below 1) or changes the coupon, one request at
// a time, and closes the sheet once the backend has saved it; a refusal or no answer is said
// with its cause and the sheet stays as it was typed. Only the code is checked: it must hold more than blanks.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class RestaurantCouponsProvider;
class RollingToggle;
class UserPreferencesRepositoryImpl;

class CouponsDetailsPage : public QWidget {
  Q_OBJECT
 public:
  CouponsDetailsPage(UserPreferencesRepositoryImpl& prefs, qint64 id, QString code, qint64 discount, QDateTime expiry,
                     qint64 limit, qint64 visible, QWidget* parent = nullptr);
  ~CouponsDetailsPage() override;

  // 0 for "PRIVADO", 1 for any other text.
  static int setModeText(const QString& text);
  // The limit a field text gives: its integer, or 10 when it is not one.
  static qint64 limitOf(const QString& text);

  QLineEdit* codeField() const { return code_; }
  QComboBox* discountList() const { return discountList_; }
  QLineEdit* dateField() const { return date_; }
  QLineEdit* limitField() const { return limitField_; }
  RollingToggle* visibilityToggle() const { return toggle_; }
  QPushButton* saveButton() const { return save_; }
  QLabel* explanation() const { return explanation_; }

  int visibleFlag() const { return visible_; }
  const QString& discountText() const { return discountText_; }
  qint64 limit() const { return limit_; }
  const QDateTime& selectedDate() const { return selectedDate_; }

  // What a date picked in the picker does.
  void pickDate(const QDate& day);
  void selectDate();
  void save();
  // On while a save runs: the button is off and presses do nothing.
  void setSaving(bool saving);

  QSize sizeHint() const override;

 signals:
  // The backend saved the coupon and the sheet is closing (tests).
  void saved();

 private:
  void addCodeField(QVBoxLayout* col);
  void addDiscountList(QVBoxLayout* col);
  void addDateAndLimit(QVBoxLayout* col);
  void addVisibilityToggle(QVBoxLayout* col);
  void showVisibility();
  // "Campo requerido" under the code while it holds nothing but blanks.
  bool checkCode();

  UserPreferencesRepositoryImpl& prefs_;
  qint64 id_;
  std::shared_ptr<RestaurantCouponsProvider> provider_;
  QDateTime today_;
  int visible_ = 1;
  QString codeText_;
  QString discountText_ = QStringLiteral("10");
  qint64 limit_ = 0;
  QDateTime selectedDate_;

  QLabel* explanation_;
  bool saving_ = false;
  QLineEdit* code_;
  QLabel* codeError_;
  QComboBox* discountList_;
  QLineEdit* date_;
  QLineEdit* limitField_;
  RollingToggle* toggle_;
  QPushButton* save_;
  QWidget* body_;
};
