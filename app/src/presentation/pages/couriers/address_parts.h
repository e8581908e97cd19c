// Pieces the courier-request and address pages share: their bar with the orange back
// button, the restaurant's round picture, the saved-address card, the rows of places, the
// chips, and the list that loads page by page with pull-to-refresh.
#pragma once

#include "core/models/location_results_model.h"
#include "domain/api_result.h"
#include "domain/models/address_model.h"
#include "presentation/ui/buttons.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CircularProgressIndicator;
class LazyColumn;
class QLabel;
class QStackedLayout;

// The white symbol on an orange square of the pages' bars, darker under the pointer.
ui::IconButtonStyle orangeSquare();

// The flat push buttons of the pages: white text, the font in the style sheet, no padding
// and no change under the pointer or while pressed unless the caller sets one.
ui::ButtonStyle flatButton(const QColor& fill, int radius, int px, QFont::Weight weight);

// The pages' white bar without elevation: the orange back button (which closes the page), an
// optional centred bold title and an optional widget at the right.
QWidget* pageBar(const QString& title = {}, QWidget* trailing = nullptr);

// The white panel of a sheet, its upper corners rounded.
QWidget* sheetPanel();

// The restaurant's logo (image base address + its stored path) in a white circle of radius 14
// inside an orange ring of radius 16.
QWidget* restaurantPicture(const QString& logoPath, QWidget* parent = nullptr);

// A saved address: marker, "contact ( phone )" in bold (cut with an ellipsis), the street in
// grey 220 wide, and `trailing` (a chip) below.
QWidget* addressCard(const AddressModel& address, QWidget* trailing);

// A row that answers a click: a leading widget, a title over an optional subtitle (both
// plain text, wrapped), an optional trailing icon.
QWidget* listRow(QWidget* leading, const QString& title, const QString& subtitle, const QPixmap& trailing,
                 std::function<void()> onTap, const QString& objectName = {}, int titlePx = 15, bool boldTitle = true);
// An icon of the set as a label.
QLabel* iconLabel(const QString& symbol, int size, const QColor& color);
// A place found by a search: an orange pin (`pinSize`), its main text over its secondary
// text, a grey arrow (`arrowSize`) and a divider under it.
QWidget* placeRow(const LocationResultsModel& place, int pinSize, int arrowSize, std::function<void()> onTap);

// What a place search that failed says in place of its places, and the alert of a chosen
// place whose location could not be read.
QString placeSearchFailedText();
QString placeLookupFailedText();

// The text of an empty address list: it asks to log in when no restaurant is logged in.
QString emptyAddressBookText(qint64 restaurantId);
// What an address list that could not be read shows in its place: the failure message, or
// (without one: no answer, or one that cannot be read) that the addresses could not be read.
QString unreadableAddressBookText(const QString& failure = {});
// What an empty address list says after a read: the empty book's text for a list, else why
// the read gave none (`answer` none: no answer at all, or one that cannot be read).
QString addressListEmptyText(const std::optional<ApiResult<QList<AddressModel>>>& answer, qint64 restaurantId);

// A rounded chip, filled or outlined.
QWidget* chipButton(const QString& text, const QColor& fill, const QColor& border, const QColor& textColor,
                    std::function<void()> onTap, const QString& objectName = {});

// A vertical list of rows that tells when it was scrolled to its very end and when it was
// pulled down from its top (the wheel or a drag past the top), with a spinner over it while
// loading. Only the rows on screen are built, by the row builder, so a long list costs no more
// than a short one.
class PagedList : public QWidget {
  Q_OBJECT
 public:
  explicit PagedList(QWidget* parent = nullptr);

  // Builds the widget of row `index`; the list owns it.
  void setRowBuilder(std::function<QWidget*(int index)> builder);
  // The number of rows: rows already there stay, new ones at the end are built when seen.
  void setCount(int count);
  void clearRows() { setCount(0); }
  int rowCount() const;
  // The row's widget while it is built, else null.
  QWidget* rowWidget(int index) const;
  LazyColumn* scrollArea() const { return column_; }

  // The empty view stands in place of the list while there is no row.
  void setEmptyView(QWidget* view);
  // The empty view as a text; the view is made again only when the text changes.
  void setEmptyText(const QString& text);
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  // The refresh indicator at the top, from a pull until the refresh has been sent.
  void setRefreshing(bool refreshing);

  static constexpr int kPullThreshold = 80;
  static constexpr int kMaxRowWidth = 760;  // rows stay readable in a wide window

 signals:
  void endReached();
  void refreshRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void updateView();
  void placeOverlays();

  QStackedLayout* stack_;
  LazyColumn* column_;
  QWidget* emptyHolder_;
  QPointer<QWidget> empty_;
  QString emptyText_;  // what the empty view says, when it is a text
  CircularProgressIndicator* spinner_;
  CircularProgressIndicator* refreshIndicator_;
  bool loading_ = false;
  bool refreshing_ = false;
  int side_ = 0;
  int wheelPull_ = 0;
  bool dragging_ = false;
  int dragStartY_ = 0;
};
