// A panel with rounded corners (dialog bodies, cards, the white of a bottom sheet), painted
// over whatever lies below it, so its children need no background of their own.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QWidget>

namespace ui {

class RoundedPanel : public QWidget {
 public:
  // Which corners are rounded: all of them, or the upper two (a bottom sheet).
  enum class Corners { All, Top };

  explicit RoundedPanel(int radius = theme::radius::large, QColor fill = theme::surface, QWidget* parent = nullptr,
                        Corners corners = Corners::All);
  void setBorder(const QColor& color, qreal width);
  void setFill(const QColor& fill);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int radius_;
  QColor fill_;
  Corners corners_;
  QColor border_ = Qt::transparent;
  qreal borderWidth_ = 0;
};

}  // namespace ui
