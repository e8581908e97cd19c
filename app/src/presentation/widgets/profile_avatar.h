// The restaurant's avatar in the top bar of the dashboard, the history and the coupons: a
// circle on grey with the stored profile picture (through the network image's disk cache).
// With none stored, the dashboard's (and the profile's) shows the placeholder avatar; the
// history's and the coupons' stay grey. A picture that cannot be loaded leaves the grey
// circle. A tap opens "profile". It carries the transition tag "profile_pic", shared with the
// profile page's own avatar.
#pragma once

#include "presentation/widgets/network_image.h"

class ProfileAvatar : public NetworkImage {
  Q_OBJECT
 public:
  enum class Placeholder { WhenNoneStored, Never };

  explicit ProfileAvatar(int radius = 20, QWidget* parent = nullptr);
  ProfileAvatar(int radius, Placeholder placeholder, QWidget* parent = nullptr);

  static constexpr const char* kTransitionTag = "profile_pic";

  // Reads the stored picture path again (after an upload, say).
  void refresh();

  QSize sizeHint() const override { return {2 * radius_, 2 * radius_}; }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  int radius_;
  Placeholder placeholder_;
  bool showsPlaceholder_ = false;
};
