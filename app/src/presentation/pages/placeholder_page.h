// Stands in for a page that is not built yet: shows its route name.
#pragma once

#include <QWidget>

class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderPage(const QString& routeName, QWidget* parent = nullptr);
};
