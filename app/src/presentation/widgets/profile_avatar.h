// The restaurant's avatar in the top bar of the dashboard, the history and the coupons: a
// circle on grey with the stored profile picture (through the network image's disk cache),
// following the stored path as it changes (an upload, the session's end).
// With none stored, the dashboard's (and the profile's) shows the placeholder avatar; the
// history's and the coupons' stay grey. A picture that cannot be loaded leaves the grey
// circle and is asked for again by itself while the avatar shows (3 s later, backing off to a
// minute), and whenever it shows again: a start that met a failing image server mends itself.
// A tap opens "profile". It carries the transition tag "profile_pic", shared with the
// profile page's own avatar.
#pragma once

#include "presentation/widgets/network_image.h"

class QTimer;
class UserPreferencesRepositoryImpl;

class ProfileAvatar : public NetworkImage {
  Q_OBJECT
 public:
  enum class Placeholder { WhenNoneStored, Never };

  ProfileAvatar(UserPreferencesRepositoryImpl& prefs, int radius, Placeholder placeholder = Placeholder::WhenNoneStored,
                QWidget* parent = nullptr);

  static constexpr const char* kTransitionTag = "profile_pic";

  QSize sizeHint() const override { return {2 * radius_, 2 * radius_}; }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;
  // A picture that failed to load is asked for again when the avatar shows again.
  void showEvent(QShowEvent*) override;

 private:
  void refresh();

  UserPreferencesRepositoryImpl& prefs_;
  QTimer* retry_ = nullptr;
  int failures_ = 0;
  int radius_;
  Placeholder placeholder_;
  bool showsPlaceholder_ = false;
};
