// The items of one menu category: name, description, price, photo and active switch, each
// with its edit sheet, its photo page and its extras page; reordered by a long press and a
// drag, deleted by a swipe to the left.
#pragma once

#include "domain/models/restaurant_menu_item_model.h"
#include "domain/providers/restaurant_menu_item_provider.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/widgets/edit_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class MoneyLineEdit;
class QHBoxLayout;
class QVBoxLayout;
class UserPreferencesRepositoryImpl;

class MenusItemPage : public menus::MenuPageFrame {
  Q_OBJECT
 public:
  MenusItemPage(UserPreferencesRepositoryImpl& prefs, qint64 restaurantId, qint64 categoryId, QString categoryName,
                MenuRepositories repositories = MenuRepositories::real(), QWidget* parent = nullptr);

  void refresh() override;

  qint64 restaurantId() const { return restaurantId_; }
  qint64 categoryId() const { return categoryId_; }
  const QString& categoryName() const { return categoryName_; }
  const QList<RestaurantMenuItemModel>& menuItems() const { return menuItems_; }
  ReadView* readView() const { return area_.view(); }
  ReorderableList* list() const { return area_.list(); }
  EditSheet* sheet() const { return sheet_; }
  bool isSheetOpen() const { return sheetOpen_; }
  // The open sheet's price in cents.
  qint64 sheetPriceCents() const { return sheetPriceCents_; }

  RouteResult openNewSheet();
  RouteResult openEditSheet(int index);
  void askDelete(int index);
  RouteResult openPhoto(int index);
  void openExtras(int index);

 private:
  struct SheetOpening {
    QString instruction;
    qint64 id = 0;
    QString name;
    QString description;
    qint64 priceCents = 0;
    bool active = false;
  };

  QWidget* buildRow(int index);
  QWidget* buildTexts(const RestaurantMenuItemModel& item);
  QVBoxLayout* buildSide(int index);
  QHBoxLayout* buildButtons(int index);
  RouteResult openSheet(const SheetOpening& opening);
  QCoro::Task<> switchActive(int index);
  QCoro::Task<> reorder(int oldIndex, int newIndex);
  QCoro::Task<> deleteItem(qint64 id, QPointer<QWidget> dialog);
  QCoro::Task<> save(QPointer<EditSheet> sheet, qint64 id);

  UserPreferencesRepositoryImpl& prefs_;
  qint64 restaurantId_;
  qint64 categoryId_;
  QString categoryName_;
  MenuRepositories repositories_;
  RestaurantMenuItemProvider provider_;
  QList<RestaurantMenuItemModel> menuItems_;

  // The open sheet's values (empty while none is open).
  bool sheetOpen_ = false;
  bool sheetActive_ = false;
  QString sheetName_;
  QString sheetDescription_;
  qint64 sheetPriceCents_ = 0;
  QPointer<EditSheet> sheet_;
  QPointer<menus::SheetTextField> nameField_;
  QPointer<menus::SheetTextField> descriptionField_;

  menus::MenuListArea area_;
};
