// Small building blocks shared by the order pages: their labels, the grey bands, coloured
// buttons with an icon, and the white rounded dialog panel whose content scrolls when the
// window is short.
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

// A plain-text label `px` pixels high, bold or not, on one line unless `wrap`.
QLabel* text(const QString& s, int px, bool bold = false, const QColor& color = theme::text,
             Qt::Alignment align = Qt::AlignLeft, bool wrap = false);
// A band `height` high in the light disabled grey with a bold centred text.
QLabel* band(const QString& text, int height = 30);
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
