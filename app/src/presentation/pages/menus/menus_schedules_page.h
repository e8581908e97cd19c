// The special schedules of one menu category: on which weekday (or on every day of the week)
// and between which whole hours the category is offered, each switched on or off. For one
// weekday the hours offered are those of the restaurant's own opening hours that day.
#pragma once

#include "domain/models/restaurant_menu_schedules_model.h"
#include "domain/providers/restaurant_menu_schedules_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/widgets/edit_sheet.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class UserPreferencesRepositoryImpl;

class MenusSchedulesPage : public menus::MenuPageFrame {
  Q_OBJECT
 public:
  MenusSchedulesPage(UserPreferencesRepositoryImpl& prefs, qint64 categoryId,
                     MenuRepositories repositories = MenuRepositories::real(), QWidget* parent = nullptr);

  // The hours the sheet offers: every hour for the whole week; for one day, the hours from
  // the opening bound to the closing bound, both included; none when a bound is not one of
  // the hourly texts or the closing comes first.
  static QStringList getFiltredTime(const std::optional<QString>& day, const QString& openingBound,
                                    const QString& closingBound);
  // A schedule may be saved when its opening comes strictly before its closing, by their
  // places among the hourly texts (a text that is not one of them counts as before all).
  static bool opensBeforeCloses(const QString& opening, const QString& closing);

  void refresh() override;

  qint64 categoryId() const { return categoryId_; }
  const QList<RestaurantMenuSchedulesModel>& menuschedules() const { return menuschedules_; }
  ReadView* readView() const { return area_.view(); }
  ReorderableList* list() const { return area_.list(); }
  EditSheet* sheet() const { return sheet_; }
  QComboBox* daySelect() const { return daySelect_; }
  QComboBox* openingSelect() const { return openingSelect_; }
  QComboBox* closingSelect() const { return closingSelect_; }
  // Whether the list area shows nothing (a failure answer).
  bool showsNothing() const { return area_.showsNothing(); }

  // The values under edit and the bounds.
  const std::optional<QString>& dayUnderEdit() const { return day_; }
  bool activeUnderEdit() const { return active_; }
  const QString& openingBound() const { return openingBound_; }
  const QString& closingBound() const { return closingBound_; }
  const QString& openingUnderEdit() const { return opening_; }
  const QString& closingUnderEdit() const { return closing_; }

  // The plus button, "Editar Horario", a double tap, the sheet's choices and the swipe.
  RouteResult openNew();
  QCoro::Task<> editWithLookup(int index);
  RouteResult editWithoutLookup(int index);
  QCoro::Task<> chooseDay(QString day);
  void chooseOpening(const QString& hour);
  void chooseClosing(const QString& hour);
  void askDelete(int index);

 private:
  QWidget* buildRow(int index);
  void takeForEdit(const RestaurantMenuSchedulesModel& schedule);
  RouteResult openSheet(const QString& instruction, qint64 scheduleId, qint64 categoryId);
  void redrawSheet();
  QCoro::Task<> switchActive(int index, bool value);
  QCoro::Task<> save(QPointer<EditSheet> sheet, qint64 scheduleId, qint64 categoryId);
  QCoro::Task<> deleteSchedule(qint64 id, QPointer<QWidget> dialog);

  UserPreferencesRepositoryImpl& prefs_;
  qint64 categoryId_;
  RestaurantMenuSchedulesProvider schedulesProvider_;
  RestaurantTimingProvider timingProvider_;
  QList<RestaurantMenuSchedulesModel> menuschedules_;

  std::optional<QString> day_;
  bool active_ = false;
  QString openingBound_ = QStringLiteral("00:00:00");
  QString closingBound_ = QStringLiteral("00:00:00");
  QString opening_ = QStringLiteral("00:00:00");
  QString closing_ = QStringLiteral("00:00:00");
  qint64 sheetScheduleId_ = 0;

  QPointer<EditSheet> sheet_;
  QPointer<QComboBox> daySelect_;
  QPointer<QComboBox> openingSelect_;
  QPointer<QComboBox> closingSelect_;

  menus::MenuListArea area_;
};
