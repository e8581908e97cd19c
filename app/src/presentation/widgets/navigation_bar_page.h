// The bottom bar of the main pages: history, orders, coupons. Its selection is the tab of the
// page it stands on, or on other pages the stored "menuActivo" (followed as it changes); a tap
// stores the choice and replaces the current page by the tab's page.
#pragma once

#include <QWidget>

class UserPreferencesRepositoryImpl;

class NavigationBarPage : public QWidget {
  Q_OBJECT
 public:
  explicit NavigationBarPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent = nullptr);

  void tap(int index);
  int selectedIndex() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QRect itemRect(int index) const;
  UserPreferencesRepositoryImpl& prefs_;
};
