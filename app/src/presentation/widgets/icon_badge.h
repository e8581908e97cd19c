// An icon with a round red badge at its upper right holding a count: hidden at 0, shown and
// hidden with a 500 ms scale animation. One character is drawn larger (13, medium) than two
// or more (10, bold). It is a flat button: a click emits clicked().
#pragma once

#include <QFont>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class IconBadge : public QWidget {
  Q_OBJECT
 public:
  explicit IconBadge(const QPixmap& icon, QWidget* parent = nullptr);

  void setCount(int count);
  int count() const { return count_; }

  // What the badge shows (tests, screenshots).
  bool isBadgeShown() const { return scale_ > 0; }
  qreal badgeScale() const { return scale_; }
  QString badgeText() const { return QString::number(count_); }
  int badgePixelSize() const { return badgeText().size() == 1 ? 13 : 10; }
  QFont::Weight badgeWeight() const { return badgeText().size() == 1 ? QFont::Medium : QFont::Bold; }
  bool isAnimating() const { return animation_.state() == QAbstractAnimation::Running; }

  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QPixmap icon_;
  int count_ = 0;
  int shownCount_ = 0;  // the number drawn while the badge shrinks away
  qreal scale_ = 0;
  bool hover_ = false;
  QVariantAnimation animation_;
};
