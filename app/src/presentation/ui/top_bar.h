// The pages' top bar: white, without elevation, 56 high; a leading widget (by default the
// back arrow, which closes the page), an optional bold title and the actions at the right.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

class TopBar : public QWidget {
  Q_OBJECT
 public:
  explicit TopBar(const QString& title = {}, QWidget* parent = nullptr);

  // Replaces the leading widget; null leaves the place empty.
  void setLeading(QWidget* leading);
  QWidget* leading() const { return leading_; }
  void setTitle(const QString& title);
  QLabel* titleLabel() const { return title_; }
  void addAction(QWidget* action);
  // Removes and deletes the actions (for bars whose actions follow the page's state).
  void clearActions();

 signals:
  // The back arrow was pressed (after it closed the page).
  void back();

 private:
  QHBoxLayout* row_;
  QHBoxLayout* actions_;
  QWidget* leading_ = nullptr;
  QLabel* title_;
};

// A round, flat button showing a symbol of the icon set (see symbolIcon).
QToolButton* symbolButton(const QString& symbol, int size = 24, const QColor& color = theme::text,
                          const QString& toolTip = {}, QWidget* parent = nullptr);
