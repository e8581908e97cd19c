// The page that stands in for every other one while the restaurant's account is blocked.
#pragma once

#include <QWidget>

class BlockedUserPage : public QWidget {
  Q_OBJECT
 public:
  explicit BlockedUserPage(QWidget* parent = nullptr);

 private:
  QWidget* blockedUser();
};
