// A bar-style modal bottom sheet: a white panel with rounded upper corners and a small drag
// bar floating above its top edge, over a backdrop of a colour of its own (the brand yellow
// by default). A tap on the backdrop, the back action or dragging the panel down closes it.
#pragma once

#include "presentation/framework/navigator.h"

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class BarBottomSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 720;
  static constexpr int kBarSpace = 20;  // above the panel, where the drag bar floats

  explicit BarBottomSheet(QWidget* content, QColor backdrop, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  // The panel's place inside the sheet (the rest lets the backdrop through).
  QRect panelRect() const;
  QSize sizeHint() const override;

  // Shows `content` in a sheet over the page that holds `context`; completes when it closes,
  // however it was closed.
  static RouteResult show(QWidget* context, QWidget* content, QColor backdrop = QColor());
  // The default backdrop: the brand yellow, slightly see-through.
  static QColor defaultBackdrop();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void place();
  void close();

  QWidget* panel_;
  QPointer<QWidget> content_;
  int drag_ = 0;  // how far the panel is dragged down
  bool pressed_ = false;
  bool onBackdrop_ = false;
  int pressY_ = 0;
  QVariantAnimation springBack_;
};
