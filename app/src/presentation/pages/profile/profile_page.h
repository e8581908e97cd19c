// The restaurant's profile: its logo, name, phone and e-mail as stored at login, its
// indicators, the logout button and the options that lead to most other pages. A sub-account
// sees neither the logo's edit badge, nor the indicators, nor the main account's options.
#pragma once

#include "presentation/pages/profile/timing_page.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class ReadView;
class RestaurantUserProvider;
class UserPreferencesRepositoryImpl;

class ProfilePage : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    std::shared_ptr<RestaurantUserProvider> user;
    TimingPage::Services timing;  // for the opening-hours page it opens
    static Services real();
  };

  explicit ProfilePage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);
  ProfilePage(UserPreferencesRepositoryImpl& prefs, Services services, QWidget* parent = nullptr);
  ~ProfilePage() override;

  // The stored values and, for the main account, the indicators read again.
  void refresh();
  bool isLandscape() const { return landscape_; }
  ReadView* indicators() const;
  // The labels of the options shown, in order.
  QStringList optionLabels() const;
  // Taps an option by its label, as a click on its row does.
  void tapOption(const QString& label);

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  struct Option {
    QString label;
    QString icon;
    bool mainOnly;
    bool needsGps;
    std::function<void()> tap;
  };

  void buildBody();
  void fillData();
  QWidget* crearImagenPerfil();
  QWidget* crearBotonLogout();
  QWidget* crearDatosPerfil(bool landscape);
  QWidget* crearIndicadores();
  QWidget* crearOpcionesPerfil();
  QList<Option> options();
  QString shownLabel(const QString& label) const;
  void open(const QString& route, const QVariant& argument = {});
  void askLogout();
  void showAbout();
  void askDeleteAccount();
  QCoro::Task<> deleteAccount();

  UserPreferencesRepositoryImpl& prefs_;
  Services services_;
  bool landscape_ = false;
  bool shownOnce_ = false;
  QWidget* holder_ = nullptr;
  QPointer<QWidget> body_;
  // Parts of the body built last.
  QPointer<QWidget> editBadge_;
  QPointer<QLabel> name_, phone_, email_, callCenter_;
  QPointer<QWidget> optionsDivider_;
  QPointer<ReadView> indicators_;
  QPointer<QLabel> rating_, trips_, income_;
  QBoxLayout* indicatorsRow_ = nullptr;
  QPointer<QObject> indicatorsFitter_;
  QString averageRating_ = QStringLiteral("0");
  QList<QPair<Option, QPointer<QWidget>>> optionRows_;
};
