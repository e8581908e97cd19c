// The photo of one menu item: shows the current one, lets the restaurant choose an image file
// in its place and uploads it with the done button; a failed upload is told and the page
// stays.
#pragma once

#include "domain/models/restaurant_menu_item_model.h"
#include "domain/providers/restaurant_menu_item_provider.h"
#include "presentation/pages/menus/menu_parts.h"

#include <QCoro/QCoroTask>

#include <memory>

class QPushButton;
class QTemporaryDir;
class UserPreferencesRepositoryImpl;

class MenuItemPickImagePage : public menus::MenuPageFrame {
  Q_OBJECT
 public:
  MenuItemPickImagePage(UserPreferencesRepositoryImpl& prefs, RestaurantMenuItemModel item,
                        MenuRepositories repositories = MenuRepositories::real(), QWidget* parent = nullptr);
  ~MenuItemPickImagePage() override;

  const RestaurantMenuItemModel& item() const { return item_; }
  // The chosen file's path, empty before a choice.
  QString pickedFile() const { return pickedFile_; }
  NetworkImage* preview() const { return preview_; }

  // "Buscar" and the done button.
  QCoro::Task<> choose();
  QCoro::Task<> upload();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  UserPreferencesRepositoryImpl& prefs_;  // where the file chooser opens
  RestaurantMenuItemModel item_;
  RestaurantMenuItemProvider provider_;
  QString pickedFile_;
  // Scaled copies of chosen pictures; an upload keeps it alive until it has read its file.
  std::shared_ptr<QTemporaryDir> picks_;
  NetworkImage* preview_;
  QPushButton* search_;
  QPushButton* camera_;
};
