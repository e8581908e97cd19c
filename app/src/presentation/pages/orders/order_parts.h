// Small building blocks shared by the order pages: coloured buttons with an icon, and the white
// rounded dialog panel whose content scrolls when the window is short.
#pragma once

#include "presentation/ui/panels.h"
#include "presentation/ui/theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace order_parts {

// A coloured rounded button: an icon of the icon set (may be empty) before its text.
QPushButton* iconButton(const QString& symbol, const QString& text, const QColor& background,
                        const QColor& foreground, int radius = 8, int pixelSize = 14);

// The white rounded dialog panel: its column scrolls when the window is too short for it.
class ScrollingPanel : public ui::RoundedPanel {
 public:
  explicit ScrollingPanel(int radius = 20, int width = 440, QWidget* parent = nullptr);
  QVBoxLayout* column() const { return column_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int radius_;
  int width_;
  QScrollArea* scroll_;
  QWidget* body_;
  QVBoxLayout* column_;
};

}  // namespace order_parts
