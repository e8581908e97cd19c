// The store's place: coming soon.
#pragma once

#include <QWidget>

class StorePage : public QWidget {
  Q_OBJECT
 public:
  explicit StorePage(QWidget* parent = nullptr);

 private:
  QWidget* comingSoon();
};
