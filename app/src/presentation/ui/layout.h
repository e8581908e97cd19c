// The frame of a page and the parts it is laid out with: the white page and its column, the
// scrolling area, the centred column of the static pages, the divider line, and emptying a
// layout.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace ui {

// A page's own white background.
void paintWhite(QWidget* page);
// The page on white and its column, without margins or spacing.
QVBoxLayout* pageColumn(QWidget* page);

// A frameless vertical scroll area around `content` (which takes the area's width), its
// viewport and content painted `background`: under the application's style sheet the page's
// palette does not reach them. A transparent background lets what lies under the area show
// (a sheet's white).
QScrollArea* scrollArea(QWidget* content, const QColor& background = theme::surface);

// A column at most `maxWidth` wide, centred in whatever width it is given (its side margins
// follow its width, at least 24); for the inside of a scroll area.
class CentredColumnHolder : public QWidget {
 public:
  CentredColumnHolder(int maxWidth, int vertical = 24, QWidget* parent = nullptr);
  QVBoxLayout* column() const { return column_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  int maxWidth_;
  int vertical_;
  QVBoxLayout* column_;
};

// A vertically scrolling area filling `page`, holding a column at most `maxWidth` wide and
// centred; `content` receives the column's layout. Centred vertically when it fits.
QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content);

// A row of a list that holds `content` at most `maxWidth` wide (`margins` included), in the
// middle, as a column of that width would.
QWidget* centredRow(QWidget* content, int maxWidth, const QMargins& margins = {});

// A horizontal line `thickness` high.
QFrame* divider(const QColor& color = theme::line, int thickness = 1);

// Takes every item but the last `keep` (a closing stretch, say) out of a layout; their
// widgets are hidden at once and deleted on the next turn (one of them may be running the
// slot that empties the layout).
void clearLayout(QLayout* layout, int keep = 0);

// An asset picture `height` (or `width`) pixels, keeping its proportions, sharp on HiDPI.
QLabel* assetImage(const QString& asset, int height);
QLabel* assetImageOfWidth(const QString& asset, int width);

}  // namespace ui
