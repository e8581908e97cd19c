// Stands in for a page that is not built yet: shows its route name. The pages that show the
// bottom bar carry it here too, so no tab leaves the restaurant away from its orders; a
// page opened above another gets the back arrow.
#pragma once

#include <QWidget>

class TopBar;

class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderPage(const QString& routeName, QWidget* parent = nullptr);

  // The routes whose pages show the bottom bar.
  static bool carriesBottomBar(const QString& routeName);

 protected:
  void showEvent(QShowEvent*) override;

 private:
  TopBar* topBar_;
};
