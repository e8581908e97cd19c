// The benefits of the restaurant's city, one tab per role: the restaurant's own offers for
// customers ("USUARIOS") and couriers ("REPARTIDORES"), which it edits and deletes, and the
// offers made to businesses ("MIS BENEFICIOS", read-only). Each ticket's actions act on the
// benefit that ticket shows. Only the tickets on screen are built.
#pragma once

#include "domain/models/benefits_model.h"
#include "presentation/framework/navigator.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class BenefitsProvider;
class LazyColumn;
class QPushButton;
class ReadView;
class UserPreferencesRepositoryImpl;
namespace payments_ui {
class LazyList;
}

class BenefitsPage : public QWidget {
  Q_OBJECT
 public:
  explicit BenefitsPage(UserPreferencesRepositoryImpl& prefs, std::shared_ptr<BenefitsProvider> provider = nullptr,
                        QWidget* parent = nullptr);
  ~BenefitsPage() override;

  const QString& role() const { return roles_.at(selected_); }
  int selectedTab() const { return selected_; }
  void selectTab(int index);
  void refresh();
  ReadView* readView() const { return read_; }
  const std::optional<QList<BenefitsModel>>& benefits() const { return benefits_; }
  QPushButton* tab(int index) const { return tabs_[index]; }
  // The tickets, built while on screen.
  LazyColumn* column() const;

  RouteResult openEditor(const BenefitsModel* benefit);  // null: a new benefit
  void askDelete(const BenefitsModel& benefit);

 private:
  void showBenefits(const QList<BenefitsModel>& list);
  QWidget* ticketRow(const BenefitsModel& benefit, bool own);
  void styleTabs();

  const QStringList roles_{QStringLiteral("user"), QStringLiteral("hotel"), QStringLiteral("rider")};
  int selected_ = 1;  // "MIS BENEFICIOS"
  std::optional<QList<BenefitsModel>> benefits_;
  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<BenefitsProvider> provider_;
  QPushButton* tabs_[3];
  ReadView* read_;
  payments_ui::LazyList* list_;
};
