// A vertically scrolling column made of leading widgets, then sections (a header and its
// rows), then trailing widgets. While a section's rows scroll up under the top of the view,
// its header stays pinned there; the next section's header pushes it away. A header learns
// that it is pinned through its "pinned" property (and pinnedChanged), so it can draw itself
// differently then.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

class StickyHeaderList : public QScrollArea {
  Q_OBJECT
 public:
  explicit StickyHeaderList(QWidget* parent = nullptr);

  // The list owns every widget given to it.
  void addLeading(QWidget* widget);
  // `gapAfter` pixels of space follow the section's last row.
  void addSection(QWidget* header, const QList<QWidget*>& rows, int gapAfter = 0);
  // A widget after the sections; with `fill` it takes the height left over in the view.
  void addTrailing(QWidget* widget, bool fill = false);
  // Space around the sections (not the leading and trailing widgets).
  void setSectionsMargins(const QMargins& margins);
  // Removes the sections and the trailing widgets; the leading widgets stay.
  void clearSections();

  int sectionCount() const { return int(sections_.size()); }
  QWidget* header(int section) const;
  QList<QWidget*> rows(int section) const;
  bool isPinned(int section) const;
  // Headers pin this far below the top of the view (room for a bar drawn over the list).
  void setPinnedTop(int y);
  int pinnedTop() const { return pinnedTop_; }

 signals:
  void pinnedChanged(QWidget* header, bool pinned);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Section {
    QPointer<QWidget> box;          // the placeholder of the header and the rows, laid out
    QPointer<QWidget> placeholder;  // as tall as the header
    QPointer<QWidget> header;       // placed by hand over the placeholder, or pinned
    QList<QPointer<QWidget>> rows;
    bool pinned = false;
  };

  void placeHeaders();

  QWidget* content_;
  QVBoxLayout* column_;
  QVBoxLayout* leading_;
  QVBoxLayout* sectionsLayout_;
  QVBoxLayout* trailing_;
  QList<Section> sections_;
  int pinnedTop_ = 0;
};
