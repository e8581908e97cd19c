// The restaurant's average rating (the route's argument, shown as it came) and its latest 15
// reviews, read again at every build of the page.
#pragma once

#include "domain/models/rating_model.h"
#include "presentation/pages/profile/profile_parts.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class LazyColumn;
class QBoxLayout;
class RatingProvider;
class ReadView;
class UserPreferencesRepositoryImpl;

class RatingPage : public QWidget {
  Q_OBJECT
 public:
  // The page keeps `prefs` as a reference, so the repository has to outlive it; the provider is
  // shared, and may be left null.
  RatingPage(UserPreferencesRepositoryImpl& prefs, QString averageRating, std::shared_ptr<RatingProvider> provider = nullptr,
             QWidget* parent = nullptr);

  void refresh();
  bool isLandscape() const { return landscape_; }
  ReadView* readView() const { return read_; }
  LazyColumn* list() const { return list_.column; }
  // A reference into the page: valid while the page lives, and its contents change when the list
  // is replaced. Copy it to keep a snapshot.
  const QList<RatingModel>& calificaciones() const { return calificaciones_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void applyLayout();
  void showReviews(const QList<RatingModel>& reviews);

  // Not owned, unlike `provider_`, which shares ownership.
  UserPreferencesRepositoryImpl& prefs_;
  QString average_;
  std::shared_ptr<RatingProvider> provider_;
  QList<RatingModel> calificaciones_;
  bool landscape_ = false;
  // This and the other raw pointers start null, so code that may run early has to check them.
  QWidget* body_ = nullptr;
  QBoxLayout* bodyLayout_ = nullptr;
  QWidget* side_ = nullptr;
  ReadView* read_ = nullptr;
  profile_ui::LazyCardList list_;
};
