/*
 * Lays out a form sheet as a handle bar, a scrolling body and a save bar, and hands it to the
 * navigator. A form adds its widgets to fields() and listens to saveClicked; the sheet itself
 * neither saves nor closes on that click. When the body's layout changes, an event filter has the
 * sheet's height worked out again. SheetSaving blocks the button for as long as the object lives.
 * EditSheet and SheetPanel share the routine that paints the rounded top.
 */
#include "presentation/widgets/edit_sheet.h"

#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The path curves only at the two upper corners and runs straight down to the bottom edge. The
// corner areas outside it are left unpainted.
void paintRoundedTop(QWidget* w, int radius) {
  QPainter p(w);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const QRectF r = w->rect();
  path.moveTo(r.left(), r.bottom() + 1);
  path.lineTo(r.left(), r.top() + radius);
  path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
  path.lineTo(r.right() + 1 - radius, r.top());
  path.quadTo(r.right() + 1, r.top(), r.right() + 1, r.top() + radius);
  path.lineTo(r.right() + 1, r.bottom() + 1);
  path.closeSubpath();
  p.fillPath(path, theme::surface);
}

class HandleBar : public QWidget {
 public:
  // EditSheet::sizeHint() counts these 22 pixels as a plain number, so change both together.
  HandleBar() { setFixedHeight(22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::disabled);
    p.drawRoundedRect(QRectF(width() / 2.0 - 25, 9, 50, 5), 2.5, 2.5);
  }
};

}  // namespace

QWidget* sheetHandle() { return new HandleBar; }

// The see-through background lets what lies behind the sheet show at the cut corners.
SheetPanel::SheetPanel(QWidget* parent, int radius) : QWidget(parent), radius_(radius) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void SheetPanel::paintEvent(QPaintEvent*) { paintRoundedTop(this, radius_); }

namespace {

QLabel* headingLabel() {
  QLabel* heading = ui::label(QStringLiteral("INSTRUCCIONES: "), {theme::type::caption, QFont::Bold, theme::accent},
                              Qt::AlignCenter);
  heading->setObjectName(QStringLiteral("editSheetHeading"));
  return heading;
}

QLabel* instructionsText(const QString& instructions) {
  QLabel* label = ui::label(instructions, {theme::type::body, QFont::Normal, theme::palette::grey700}, Qt::AlignCenter,
                            true);
  label->setObjectName(QStringLiteral("editSheetInstructions"));
  return label;
}

QScrollArea* opaqueScroll(QWidget* body) {
  auto* scroll = new QScrollArea;
  // The body takes the viewport's width, so long content scrolls only up and down.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Opaque white (the viewport paints it): a sheet without it lets the page beneath show
  // through undimmed.
  QPalette white = scroll->palette();
  white.setColor(QPalette::Window, theme::surface);
  white.setColor(QPalette::Base, theme::surface);
  scroll->setPalette(white);
  scroll->viewport()->setAutoFillBackground(true);
  scroll->setWidget(body);
  // setWidget turns the body's fill on; with its see-through background Qt then counts it
  // as opaque and paints nothing under it, leaving the page's pixels inside the sheet.
  body->setAutoFillBackground(false);
  return scroll;
}

QPushButton* saveBar() {
  auto* save = new QPushButton(QStringLiteral("GUARDAR CAMBIOS"));
  save->setObjectName(QStringLiteral("guardarCambios"));
  // This height is also the 60 in EditSheet::sizeHint().
  save->setFixedHeight(60);
  save->setCursor(Qt::PointingHandCursor);
  // The disabled colour is what the user sees while a SheetSaving holds the button.
  save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %3; border: none; font-weight: bold;"
                                     " font-size: 15px; } QPushButton:disabled { background: %2; }")
                          .arg(theme::css(theme::brand), theme::css(theme::palette::grey600),
                               theme::css(theme::surface)));
  return save;
}

}  // namespace

EditSheet::EditSheet(const QString& instructions, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("editSheet"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new HandleBar);

  body_ = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(24, 4, 24, 16);
  bodyLayout->setSpacing(8);
  heading_ = headingLabel();
  bodyLayout->addWidget(heading_);
  instructions_ = instructionsText(instructions);
  bodyLayout->addWidget(instructions_);
  bodyLayout->addSpacing(8);
  // A layout of its own, so fields added later land between the instructions and the closing
  // stretch.
  fields_ = new QVBoxLayout;
  fields_->setSpacing(10);
  bodyLayout->addLayout(fields_);
  // Takes up spare height, keeping the fields at the top of a tall sheet.
  bodyLayout->addStretch(1);

  scroll_ = opaqueScroll(body_);
  // The sheet grows with its fields (a message under a field, say).
  body_->installEventFilter(this);
  // Only the scroll area stretches, so a sheet cut short shrinks the form and keeps the save bar
  // in view.
  column->addWidget(scroll_, 1);

  save_ = saveBar();
  column->addWidget(save_);
  connect(save_, &QPushButton::clicked, this, &EditSheet::saveClicked);
  ui::setDialogKeys(save_);
}

void EditSheet::setHeadingColor(const QColor& color) {
  // name() gives the colour as #RRGGBB, so any transparency is lost.
  heading_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

// Handle, body and save bar make the natural height. A body of 700 gives 782; in a window 800 high
// the limit is 720, so the sheet gets 720 and the body scrolls. The 200 is a floor for the limit,
// not for the sheet: a natural height of 150 stays 150. Without a parent there is no limit.
QSize EditSheet::sizeHint() const {
  const int natural = 22 + body_->sizeHint().height() + 60;
  int limit = natural;
  if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) limit = int(window->height() * 0.9);
  return {400, std::min(natural, std::max(limit, 200))};
}

void EditSheet::paintEvent(QPaintEvent*) { paintRoundedTop(this, 20); }

bool EditSheet::eventFilter(QObject* watched, QEvent* event) {
  // Qt posts LayoutRequest to the body when something in its layout changes size. updateGeometry()
  // makes the layout around the sheet ask for sizeHint() again. The event is passed on, since the
  // body still needs it.
  if (watched == body_ && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::eventFilter(watched, event);
}

// A null sheet gives a null button, and the object then does nothing.
SheetSaving::SheetSaving(EditSheet* sheet) : SheetSaving(sheet ? sheet->saveButton() : nullptr) {}

SheetSaving::SheetSaving(QAbstractButton* button) : button_(button) {
  if (button_) button_->setEnabled(false);
}

// Runs on any way out of the scope, early returns included. The QPointer turns null if the button
// was destroyed in the meantime, so a sheet closed during the save is not touched.
SheetSaving::~SheetSaving() {
  if (button_) button_->setEnabled(true);
}

// Takes over the sheet in both cases. Without a navigator it is deleted here, so the caller must
// not use its pointer afterwards.
RouteResult EditSheet::show(QWidget* context, EditSheet* sheet) {
  Navigator* nav = Navigator::of(context);
  if (!nav) {
    delete sheet;
    return RouteResult::completed();
  }
  return nav->showBottomSheet(sheet, true);
}
