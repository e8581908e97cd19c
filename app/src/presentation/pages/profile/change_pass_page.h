// The password change: the current password and the new one, each with its eye button, and
// one request. The passwords live only in the two fields: never printed, never stored.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RestaurantUserProvider;
class UserPreferencesRepositoryImpl;

class ChangePassPage : public QWidget {
  Q_OBJECT
 public:
  explicit ChangePassPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<RestaurantUserProvider> provider = nullptr,
                          QWidget* parent = nullptr);

  // The message a field shows for its text, or none when it is valid.
  static std::optional<QString> validatePassword(const QString& text);

  QLineEdit* oldField() const { return oldField_.edit; }
  QLineEdit* newField() const { return newField_.edit; }
  QPushButton* button() const { return button_; }

 private:
  struct Field {
    QLineEdit* edit = nullptr;
    QToolButton* eye = nullptr;
    QLabel* error = nullptr;
    bool shown = false;
  };
  QWidget* creaCampoPassword(Field& field, const QString& label, const QString& name);
  void flip(Field& field);
  void btnCambiarPass();
  QCoro::Task<> changePass(QString oldPassword, QString newPassword);

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<RestaurantUserProvider> provider_;
  Field oldField_;
  Field newField_;
  QPushButton* button_ = nullptr;
};
