// Small building blocks shared by the order pages: the grey bands, dividers, coloured buttons
// with an icon, and the white rounded dialog panel whose content scrolls when the window is
// short.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace order_parts {

inline const QColor kOrange = QColor::fromRgba(0xFFFF9800);
inline const QColor kDeepOrange = QColor::fromRgba(0xFFFF5722);
inline const QColor kGreen = QColor::fromRgba(0xFF43A047);
inline const QColor kRed = QColor::fromRgba(0xFFE53935);
inline const QColor kGrey300 = QColor::fromRgba(0xFFE0E0E0);

// A band `height` high in the light disabled grey with a bold centred text.
QLabel* band(const QString& text, int height = 30);
// A horizontal line.
QFrame* divider(const QColor& color = QColor::fromRgba(0xFFE0E0E0), int thickness = 1);
// A coloured rounded button: an icon of the icon set (may be empty) before its text.
QPushButton* iconButton(const QString& symbol, const QString& text, const QColor& background,
                        const QColor& foreground, int radius = 8, int pixelSize = 14);

// The white rounded dialog panel: its column scrolls when the window is too short for it.
class ScrollingPanel : public QWidget {
 public:
  explicit ScrollingPanel(int radius = 20, int width = 440, QWidget* parent = nullptr);
  QVBoxLayout* column() const { return column_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int radius_;
  int width_;
  QScrollArea* scroll_;
  QWidget* body_;
  QVBoxLayout* column_;
};

}  // namespace order_parts
