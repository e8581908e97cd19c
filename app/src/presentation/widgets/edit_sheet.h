// The edit form of the menu pages as a modal bottom sheet: white with rounded upper corners,
// a small grey handle bar, "INSTRUCCIONES: " with the instruction text, the form's fields
// (scrolling when they do not fit) and the full-width brand-yellow bar "GUARDAR CAMBIOS".
#pragma once

#include "presentation/framework/navigator.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

class EditSheet : public QWidget {
  Q_OBJECT
 public:
  explicit EditSheet(const QString& instructions, QWidget* parent = nullptr);

  // Where the form puts its fields, top to bottom.
  QVBoxLayout* fields() const { return fields_; }
  QPushButton* saveButton() const { return save_; }
  QLabel* instructionsLabel() const { return instructions_; }
  // "INSTRUCCIONES: " is orange unless a page asks for another colour.
  void setHeadingColor(const QColor& color);

  // Its own height: the fields' natural height, at most 90 % of the window.
  QSize sizeHint() const override;

  // Shows a sheet over the page that holds `context`; completes when it closes, however it
  // was closed.
  static RouteResult show(QWidget* context, EditSheet* sheet);

 signals:
  void saveClicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* heading_;
  QLabel* instructions_;
  QScrollArea* scroll_;
  QWidget* body_;
  QVBoxLayout* fields_;
  QPushButton* save_;
};

// Held by a save while its request runs: the sheet's bar takes no second press (a double
// click would send the request twice) and is free again when the save ends, if the sheet
// is still open. The same for any button whose press sends a change (a dialog's "Eliminar").
class SheetSaving {
 public:
  explicit SheetSaving(EditSheet* sheet);
  explicit SheetSaving(QAbstractButton* button);
  ~SheetSaving();
  SheetSaving(const SheetSaving&) = delete;
  SheetSaving& operator=(const SheetSaving&) = delete;

 private:
  QPointer<QAbstractButton> button_;
};

// The white panel with rounded upper corners that the sheets of every page share.
class SheetPanel : public QWidget {
 public:
  explicit SheetPanel(QWidget* parent = nullptr, int radius = 20);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int radius_;
};

// The grey grip bar at the top of a bottom sheet.
QWidget* sheetHandle();
