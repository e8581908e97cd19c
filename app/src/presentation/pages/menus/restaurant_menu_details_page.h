// The extras of one menu item: its extra sections (required or optional, active or not),
// each with its extra items and prices. The sections are read when the page opens and again
// after every change; each section's header stays at the top while its items scroll under it.
#pragma once

#include "domain/models/restaurant_menu_extra_section_model.h"
#include "domain/models/restaurant_menu_item_model.h"
#include "domain/providers/restaurant_menu_extra_section_provider.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/widgets/edit_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <optional>

class LazyColumn;
class QLabel;
class UserPreferencesRepositoryImpl;

class RestaurantMenuDetailsPage : public QWidget {
  Q_OBJECT
 public:
  RestaurantMenuDetailsPage(UserPreferencesRepositoryImpl& prefs, qint64 restaurantId, RestaurantMenuItemModel item,
                            MenuRepositories repositories = MenuRepositories::real(), QWidget* parent = nullptr);

  // Reads the sections again; they are replaced when the answer comes.
  void refresh();

  qint64 restaurantId() const { return restaurantId_; }
  const RestaurantMenuItemModel& item() const { return item_; }
  const QList<RestaurantMenuExtraSectionModel>& sections() const { return sections_; }
  const QList<qint64>& requiredSectionIds() const { return requiredIds_; }
  LazyColumn* list() const { return list_; }
  // Where a section's rows are in the list: its header, and its bar (item -1) or its items.
  int headerRow(int section) const;
  int itemRow(int section, int item) const;
  // Those rows' widgets while they are built, else null (or left out).
  QWidget* sectionHeader(int section) const;
  QList<QWidget*> sectionRows(int section) const;
  // The message shown in place of the sections (a failure or an error), else empty.
  QString message() const;
  // Reads started and answered (tests).
  bool isReading() const { return reading_ > 0; }
  bool hasAnswered() const { return answered_; }
  int headerHeight() const;
  bool isSectionSheetOpen() const { return sectionSheetOpen_; }
  bool isItemSheetOpen() const { return itemSheetOpen_; }
  EditSheet* sheet() const { return sheet_; }

  // What the header, the rows and their gestures do.
  RouteResult openNewSection();
  RouteResult openSection(int section);
  RouteResult openNewItem(int section);
  RouteResult openItem(int section, int item);
  void toggleRequired(int section, bool required);
  void askDeleteSection(int section);
  void askDeleteItem(int section, int item);

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ItemOpening {
    QString instruction;
    qint64 sectionId = 0;
    qint64 itemId = 0;
    QString name;
    qint64 priceCents = 0;
    qint64 active = 1;
  };

  // One row of the list: the room under the header, the description, and per section its
  // header, its bar, its items and the gap after it; or the message instead of sections.
  struct Row {
    enum Kind { Room, Description, Header, Bar, Item, Gap, Message } kind;
    int section = -1;
    int item = -1;
  };

  QCoro::Task<> read(int generation);
  void showSections(const QList<RestaurantMenuExtraSectionModel>& sections);
  void showMessage(const QString& message);
  void showRows();
  QWidget* buildRow(int index);
  QWidget* buildDescription();
  QWidget* buildSectionHeader(int section);
  QWidget* buildSectionBar(int section);
  QWidget* buildItemRow(int section, int item);
  void placeHeader();
  RouteResult openSectionSheet(const QString& instruction, qint64 sectionId, const QString& name, bool required,
                               qint64 active);
  RouteResult openItemSheet(const ItemOpening& opening);
  QCoro::Task<> saveSection(QPointer<EditSheet> sheet, qint64 sectionId);
  QCoro::Task<> saveItem(QPointer<EditSheet> sheet, qint64 sectionId, qint64 itemId);
  QCoro::Task<> sendRequired(qint64 sectionId, bool required);
  QCoro::Task<> deleteSection(qint64 id, QPointer<QWidget> dialog);
  QCoro::Task<> deleteItem(qint64 id, QPointer<QWidget> dialog);

  UserPreferencesRepositoryImpl& prefs_;
  qint64 restaurantId_;
  RestaurantMenuItemModel item_;
  RestaurantMenuExtraSectionProvider provider_;
  QList<RestaurantMenuExtraSectionModel> sections_;
  QList<qint64> requiredIds_;
  int generation_ = 0;
  int reading_ = 0;
  bool answered_ = false;
  std::optional<QString> messageText_;
  QVector<Row> rows_;
  QVector<int> headerRows_;
  QPointer<QLabel> message_;
  QPointer<QWidget> description_;

  // The section sheet's values.
  bool sectionSheetOpen_ = false;
  std::optional<QString> sectionName_;
  qint64 sectionActive_ = 1;
  std::optional<bool> sectionRequired_;
  // The extra-item sheet's values.
  bool itemSheetOpen_ = false;
  std::optional<QString> itemName_;
  std::optional<qint64> itemPriceCents_;
  qint64 itemActive_ = 1;
  QPointer<EditSheet> sheet_;
  QPointer<menus::SheetTextField> nameField_;

  LazyColumn* list_;
  QWidget* header_;
};
