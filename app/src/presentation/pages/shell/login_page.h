// The login page ("login"): e-mail, password, acceptance of the terms and of the privacy
// notice, and "INGRESAR". On success the data layer has stored the session and the page
// gives its place to "home".
#pragma once

#include "presentation/pages/shell/legal_markup.h"
#include "presentation/utils/shell_services.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class UserPreferencesRepositoryImpl;

// One acceptance row: a check box and its label (yellow, bold where marked), drawn as one
// piece and scaled down as a whole when it is wider than its room. A tap on the box changes
// it; a tap on the label follows its link.
class AcceptanceRow : public QWidget {
  Q_OBJECT
 public:
  AcceptanceRow(const QString& label, bool value, QWidget* parent = nullptr);
  bool value() const { return value_; }
  void setValue(bool v);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  double scale() const;
  QRect boxRect() const;
  QRect labelRect() const;

 signals:
  void boxChanged(bool value);
  void labelTapped();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  QSizeF naturalSize() const;
  QFont spanFont(bool bold) const;
  QList<TextSpan> spans_;
  bool value_;
};

class LoginPage : public QWidget {
  Q_OBJECT
 public:
  explicit LoginPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  // Tests: the data layer given.
  LoginPage(UserPreferencesRepositoryImpl& prefs, ShellServices services, QWidget* parent = nullptr);

  const QString& email() const { return email_; }
  const QString& password() const { return password_; }
  const QString& message() const { return message_; }
  bool termsAccepted() const { return termsAccepted_; }
  bool privacyAccepted() const { return privacyAccepted_; }
  bool passwordShown() const { return passwordShown_; }
  // A login request is on its way.
  bool isLoggingIn() const { return loggingIn_; }
  // Where the logo is drawn, in the page.
  QRect logoRect() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void crearFondo();
  QWidget* crearLogin();
  QWidget* creaCampoCorreo();
  QWidget* creaCampoPassword();
  // A box with its legal text: checking it opens the text in a sheet, a tap on the words opens
  // it as the page `route`; the row is named `name`.
  AcceptanceRow* crearAceptacion(const QString& label, bool* accepted, std::function<QWidget*()> legalPage,
                                 const QString& route, const QString& name);
  AcceptanceRow* crearCheckbox(const QString& label, bool value, std::function<void(bool)> onChanged,
                               std::function<void()> onTap);
  QPushButton* btnIngresar();

  void setMessage(const QString& m);
  void clearMessage();
  void ingresar();
  QCoro::Task<> login();
  void openSheet(QWidget* legalPage);
  void updateLayout();
  void fitCard();
  void updateEye();

  UserPreferencesRepositoryImpl& prefs_;
  ShellServices services_;
  QString email_;
  QString password_;
  QString message_;
  bool termsAccepted_ = true;
  bool privacyAccepted_ = true;
  bool passwordShown_ = false;
  bool loggingIn_ = false;

  QWidget* appBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* gap_ = nullptr;
  QWidget* card_ = nullptr;
  QLineEdit* emailField_ = nullptr;
  QLineEdit* passwordField_ = nullptr;
  QAction* eye_ = nullptr;
  QLabel* messageLabel_ = nullptr;
  QPixmap logo_;
};
