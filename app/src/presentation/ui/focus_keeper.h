// Keeps the keyboard's focus through a rebuild of part of a page. A page that re-makes its
// controls while it is open (a channel notification, a read that answers again) would
// otherwise lose the focus with the control that had it: the focus would jump to the next
// stop, or go nowhere, under a keyboard user's hands.
//
// While a keeper lives, a focused control that is about to go (`leaving`) hands the focus to
// the keeper's root for a moment (so that nothing scrolls to another stop meanwhile); when the
// keeper ends, the control gets it back if it is still there, else the control that took its
// place: the same kind, the same object name and the same place among those under the root.
// The focus mark comes back with it when the keyboard had given the focus.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

class FocusKeeper {
 public:
  explicit FocusKeeper(QWidget* root);
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

  // `widget` (or the root itself) is about to be taken out of the page: if the focus is in
  // it, it waits at the root until the keeper ends.
  void leaving(QWidget* widget);

 private:
  QWidget* replacement() const;

  QPointer<QWidget> root_;
  QPointer<QWidget> focused_;
  QByteArray className_;
  QString name_;
  qsizetype ordinal_ = -1;
  Qt::FocusReason reason_ = Qt::OtherFocusReason;
  bool parked_ = false;
};

}  // namespace ui
