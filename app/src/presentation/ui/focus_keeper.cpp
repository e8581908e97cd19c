#include "presentation/ui/focus_keeper.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

// The widgets under `root` of the same kind and name as `w`, as the tree holds them.
QList<QWidget*> likeThis(const QWidget* root, const QByteArray& className, const QString& name) {
  QList<QWidget*> out;
  for (QWidget* c : root->findChildren<QWidget*>(name))
    if (c->metaObject()->className() == className) out << c;
  return out;
}

bool canTakeFocus(const QWidget* w) {
  const bool explicitlyHidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
  return w->isEnabled() && !explicitlyHidden && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A field given the focus by Tab selects all its text: one that comes back keeps its caret.
bool isField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

FocusKeeper::FocusKeeper(QWidget* root) : root_(root) {
  QWidget* focused = QApplication::focusWidget();
  if (!root || !focused || !root->isAncestorOf(focused)) return;
  focused_ = focused;
  className_ = focused->metaObject()->className();
  name_ = focused->objectName();
  ordinal_ = likeThis(root, className_, name_).indexOf(focused);
  if (focused->property("keyFocus").toBool() && !isField(focused)) reason_ = Qt::TabFocusReason;
}

void FocusKeeper::leaving(QWidget* widget) {
  if (parked_ || !focused_ || !root_ || !widget || QApplication::focusWidget() != focused_) return;
  if (widget != focused_ && !widget->isAncestorOf(focused_)) return;
  parked_ = true;
  root_->setFocus(Qt::OtherFocusReason);
}

FocusKeeper::~FocusKeeper() {
  if (!root_ || ordinal_ < 0) return;
  QWidget* now = QApplication::focusWidget();
  if (parked_) {
    if (now != root_) return;  // given elsewhere meanwhile, on purpose
  } else {
    if (now && now != root_ && !root_->isAncestorOf(now)) return;  // a dialog took it
    const bool lost = !focused_ || !root_->isAncestorOf(focused_) || !focused_->isVisibleTo(root_);
    if (!lost) return;  // still there, or moved within the root on purpose
  }
  QWidget* target = replacement();
  if (!target) return;
  // A control just added to a shown layout shows on a later turn, and Qt gives a hidden
  // widget the focus only once it shows, without the reason: it shows now.
  if (target->isHidden() && target->parentWidget() && target->parentWidget()->isVisible()) target->show();
  target->setFocus(reason_);
}

QWidget* FocusKeeper::replacement() const {
  if (focused_ && root_->isAncestorOf(focused_) && focused_->isVisibleTo(root_) && canTakeFocus(focused_)) return focused_;
  if (ordinal_ < 0) return nullptr;
  const QList<QWidget*> like = likeThis(root_, className_, name_);
  for (qsizetype i = std::min(ordinal_, like.size() - 1); i >= 0; --i)
    if (canTakeFocus(like[i])) return like[i];
  return nullptr;
}

}  // namespace ui
