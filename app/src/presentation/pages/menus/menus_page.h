// The restaurant's menu categories: each with its active switch, its edit sheet, its items
// and its schedules; reordered by a long press and a drag, deleted by a swipe to the left.
#pragma once

#include "domain/models/restaurant_menu_model.h"
#include "domain/providers/restaurant_menu_provider.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/widgets/edit_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class UserPreferencesRepositoryImpl;

class MenusPage : public menus::MenuPageFrame {
  Q_OBJECT
 public:
  explicit MenusPage(UserPreferencesRepositoryImpl& prefs, MenuRepositories repositories = MenuRepositories::real(),
                     QWidget* parent = nullptr);

  // Reads the list again (what every rebuild of the page does).
  void refresh() override;

  const QList<RestaurantMenuModel>& menu() const { return menu_; }
  ReadView* readView() const { return area_.view(); }
  ReorderableList* list() const { return area_.list(); }
  // The sheet that is open, or null.
  EditSheet* sheet() const { return sheet_; }

  // What the row buttons and gestures do (also for tests).
  RouteResult openNewSheet();
  RouteResult openEditSheet(int index);
  void askDelete(int index);
  void openItems(int index);
  void openSchedules(int index);

 private:
  struct SheetOpening {
    QString instruction;
    qint64 id = 0;
    QString name;
    QString description;
    bool hasItems = false;
    bool active = false;
  };

  QWidget* buildRow(int index);
  RouteResult openSheet(const SheetOpening& opening);
  QCoro::Task<> switchActive(int index);
  QCoro::Task<> reorder(int oldIndex, int newIndex);
  QCoro::Task<> deleteCategory(qint64 id, QPointer<QWidget> dialog);
  QCoro::Task<> save(QPointer<EditSheet> sheet, qint64 id, bool hasItems);

  UserPreferencesRepositoryImpl& prefs_;
  MenuRepositories repositories_;
  RestaurantMenuProvider provider_;
  QList<RestaurantMenuModel> menu_;

  // The open sheet's values.
  bool sheetActive_ = true;
  QString sheetName_;
  QString sheetDescription_;
  QPointer<EditSheet> sheet_;
  QPointer<menus::SheetTextField> nameField_;
  QPointer<menus::SheetTextField> descriptionField_;

  menus::MenuListArea area_;
};
