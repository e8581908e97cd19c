/*
 * Turns small structs of colours, sizes and flags into Qt style sheet text. A builder collects
 * declarations in a list, each ending in its own semicolon, and rule wraps them in a selector; the
 * text travels in a Look until setLook puts it on a widget. Cards differ: styleCard sets the sheet
 * itself, because it also sets the object name its selector needs and may add a shadow effect.
 * Some looks are bare declarations without a selector, which Qt applies to the widget and its
 * children, and these cannot be joined with further rules. Nothing here keeps state between calls.
 */
#include "presentation/ui/looks.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace ui {

namespace {

using theme::css;

QString px(int n) { return QString::number(n) + QStringLiteral("px"); }

// Takes a fraction, unlike px: 1.5 gives "1.5px" and 1 gives "1px".
QString width(qreal w) { return QString::number(w) + QStringLiteral("px"); }

QString weightOf(int w) { return w == 700 ? QStringLiteral("bold") : QString::number(w); }

// A fully transparent colour means no border at all, and the width is then ignored. Otherwise a
// width of 1.5 gives "1.5px solid" and the colour.
QString borderOf(const QColor& color, qreal w) {
  return color.alpha() == 0 ? QStringLiteral("none") : width(w) + QStringLiteral(" solid ") + css(color);
}

// Joins with a space only, so a declaration passed without its semicolon would run into the next
// one.
QString rule(const QString& selector, const QStringList& declarations) {
  return selector + QStringLiteral(" { ") + declarations.join(QLatin1Char(' ')) + QStringLiteral(" }");
}

// Vertical comes first, as in CSS: padding(4, 10) gives "padding: 4px 10px;".
QString padding(int v, int h) { return QStringLiteral("padding: %1 %2;").arg(px(v), px(h)); }

}  // namespace

// Replaces the whole sheet of the widget. Two looks set one after the other do not add up; they
// have to be joined into one sheet first, as withDisabled and withPadding do.
void setLook(QWidget* widget, const Look& look) { widget->setStyleSheet(look.sheet); }

void castShadow(QWidget* widget, int blur, int offset, int alpha) {
  auto* shadow = new QGraphicsDropShadowEffect(widget);
  shadow->setBlurRadius(blur);
  shadow->setOffset(0, offset);
  shadow->setColor(theme::shade(alpha));
  // The widget takes ownership of the effect and deletes the one it had, since Qt allows one
  // graphics effect per widget.
  widget->setGraphicsEffect(shadow);
}

void styleCard(QWidget* widget, const QString& name, const CardLook& look) {
  // The rule below selects by this name, which keeps the box off the child widgets. Renaming the
  // widget later would lose the look.
  widget->setObjectName(name);
  QStringList d{QStringLiteral("background: %1;").arg(css(look.fill))};
  if (look.border.alpha() > 0) d << QStringLiteral("border: %1;").arg(borderOf(look.border, look.borderWidth));
  // Has to follow the border declaration: the later one wins for the lower edge, while the other
  // three sides keep the general border.
  if (look.bottomBorder.alpha() > 0) d << QStringLiteral("border-bottom: %1;").arg(borderOf(look.bottomBorder, 2));
  if (look.radius > 0) d << QStringLiteral("border-radius: %1;").arg(px(look.radius));
  widget->setStyleSheet(rule(QLatin1Char('#') + name, d));
  // A blur of 0 only skips the shadow; it does not remove an effect the widget already has.
  if (look.shadowBlur > 0) castShadow(widget, look.shadowBlur, look.shadowOffset, look.shadowAlpha);
}

// The frame is created without a parent, so the caller owns it until it is placed in a layout or
// given a parent.
QFrame* card(const QString& name, const CardLook& look) {
  auto* frame = new QFrame;
  styleCard(frame, name, look);
  return frame;
}

Look chip(const ChipLook& c) {
  QStringList d{QStringLiteral("background: %1;").arg(css(c.fill)), QStringLiteral("color: %1;").arg(css(c.textColor))};
  if (c.weight > 0) d << QStringLiteral("font-weight: %1;").arg(weightOf(c.weight));
  if (c.px > 0) d << QStringLiteral("font-size: %1;").arg(px(c.px));
  // Written even for a transparent border, where it becomes "border: none;" and so turns off the
  // style's own button frame.
  d << QStringLiteral("border: %1;").arg(borderOf(c.border, c.borderWidth));
  d << QStringLiteral("border-radius: %1;").arg(px(c.radius));
  // A negative padV leaves out the whole declaration, padH included. The defaults 4 and 10 give
  // "padding: 4px 10px;".
  if (c.padV >= 0) d << padding(c.padV, c.padH);
  QString sheet = rule(QString::fromLatin1(c.kind), d);
  if (c.hover.isValid())
    sheet += rule(QString::fromLatin1(c.kind) + QStringLiteral(":hover"), {QStringLiteral("background: %1;").arg(css(c.hover))});
  return {sheet};
}

// The resting rule and the hover rule are gathered separately. A hovered button matches both, so
// the hover rule holds only what changes.
Look textButton(const TextButtonLook& t) {
  QStringList d{QStringLiteral("color: %1;").arg(css(t.color))};
  if (t.weight > 0) d << QStringLiteral("font-weight: %1;").arg(weightOf(t.weight));
  if (t.px > 0) d << QStringLiteral("font-size: %1;").arg(px(t.px));
  d << QStringLiteral("border: none;");
  if (t.transparent) d << QStringLiteral("background: transparent;");
  if (t.padV >= 0) d << padding(t.padV, t.padH);
  // The radius goes into one of the two rules: here by default, or into the hover rule when
  // radiusOnHover is set. With radius 6 and the flag set, only the hover rule says "border-radius:
  // 6px;".
  if (t.radius > 0 && !t.radiusOnHover) d << QStringLiteral("border-radius: %1;").arg(px(t.radius));
  if (t.alignLeft) d << QStringLiteral("text-align: left;");
  const QString kind = QString::fromLatin1(t.kind);
  QString sheet = rule(kind, d);
  QStringList hover;
  if (t.hover.isValid()) hover << QStringLiteral("background: %1;").arg(css(t.hover));
  if (t.radius > 0 && t.radiusOnHover) hover << QStringLiteral("border-radius: %1;").arg(px(t.radius));
  if (t.underlineOnHover) hover << QStringLiteral("text-decoration: underline;");
  // Without a tint, hover corners or underline, no hover rule is added.
  if (!hover.isEmpty()) sheet += rule(kind + QStringLiteral(":hover"), hover);
  return {sheet};
}

// The call inside picks the overload that takes only the look and returns the sheet. The button
// has no parent yet, so the caller has to place it.
QPushButton* textButton(const QString& text, const TextButtonLook& look) {
  auto* b = new QPushButton(text);
  b->setCursor(Qt::PointingHandCursor);
  setLook(b, textButton(look));
  return b;
}

Look underlined(const UnderlineLook& u) {
  const QString kind = QString::fromLatin1(u.kind);
  QStringList d{QStringLiteral("border: none;"), QStringLiteral("border-bottom: %1;").arg(borderOf(u.line, u.width))};
  // padAll wins over padV and padH when it is 0 or more; when both padAll and padV are negative,
  // no padding is written.
  if (u.padAll >= 0)
    d << QStringLiteral("padding: %1;").arg(px(u.padAll));
  else if (u.padV >= 0)
    d << padding(u.padV, u.padH);
  if (u.px > 0) d << QStringLiteral("font-size: %1;").arg(px(u.px));
  if (u.transparent) d << QStringLiteral("background: transparent;");
  if (u.textColor.isValid()) d << QStringLiteral("color: %1;").arg(css(u.textColor));
  // A positive focusWidth rewrites the whole lower border, so by default the line grows from 1px
  // to 2px. At 0 only the colour is replaced and the resting width stays.
  const QString focus = u.focusWidth > 0 ? QStringLiteral("border-bottom: %1;").arg(borderOf(u.focus, u.focusWidth))
                                         : QStringLiteral("border-bottom-color: %1;").arg(css(u.focus));
  return {rule(kind, d) + rule(kind + QStringLiteral(":focus"), {focus})};
}

// The joined rules go in as a single list entry, which works because they already carry their
// semicolons.
Look field(const FieldLook& f) { return {rule(QString::fromLatin1(f.kind), {fieldRules(f)})}; }

QString fieldRules(const FieldLook& f) {
  QStringList d{QStringLiteral("background: %1;").arg(css(f.fill)),
                QStringLiteral("border: %1;").arg(borderOf(f.border, 1)),
                QStringLiteral("border-radius: %1;").arg(px(f.radius)),
                QStringLiteral("padding: %1 %2 %3 %4;").arg(px(f.padTop), px(f.padRight), px(f.padBottom), px(f.padLeft))};
  if (f.px > 0) d << QStringLiteral("font-size: %1;").arg(px(f.px));
  if (f.textColor.isValid()) d << QStringLiteral("color: %1;").arg(css(f.textColor));
  return d.join(QLatin1Char(' '));
}

namespace looks {

// No selector, so the colour also reaches the child widgets; namedFill is the choice when it must
// not.
Look fill(const QColor& color, int radius) {
  QString sheet = QStringLiteral("background: %1;").arg(css(color));
  if (radius > 0) sheet += QStringLiteral(" border-radius: %1;").arg(px(radius));
  return {sheet};
}

// Does not set the object name, unlike styleCard; the caller has to give the widget the same name.
Look namedFill(const QString& name, const QColor& color) {
  return {rule(QLatin1Char('#') + name, {QStringLiteral("background: %1;").arg(css(color))})};
}

Look textColour(const QColor& color) { return {QStringLiteral("color: %1;").arg(css(color))}; }

Look band(const QColor& textColor, const QColor& fill, int pad) {
  QStringList d{QStringLiteral("color: %1;").arg(css(textColor)), QStringLiteral("background: %1;").arg(css(fill))};
  // With padding the declarations sit in a QLabel rule, so other kinds of widget are left alone. A
  // pad of 0 counts as given and writes "padding: 0px;".
  if (pad >= 0) return {rule(QStringLiteral("QLabel"), d << QStringLiteral("padding: %1;").arg(px(pad)))};
  return {d.join(QLatin1Char(' '))};
}

Look frameLine(const QColor& color, bool fillToo) {
  if (fillToo) return {QStringLiteral("background: %1; color: %1;").arg(css(color))};
  return {QStringLiteral("color: %1;").arg(css(color))};
}

Look scrollBackground(const QColor& color) {
  return {rule(QStringLiteral("QScrollArea"), {QStringLiteral("background: %1;").arg(css(color))})};
}


Look scrollAndContent(const QString& contentName, const QColor& color) {
  return {rule(QStringLiteral("QScrollArea, #") + contentName, {QStringLiteral("background: %1;").arg(css(color))})};
}

Look clearScroll(const QString& areaName, const QString& contentName) {
  return {rule(QStringLiteral("#%1, #%2").arg(areaName, contentName), {QStringLiteral("background: transparent;")})};
}

// The selector goes by the widget's Qt class name, so renaming that class means changing this text
// too.
Look lazyColumn() {
  return {rule(QStringLiteral("LazyColumn"), {QStringLiteral("background: %1;").arg(css(theme::surface))})};
}

// Sets no size. The shape is a circle only if the radius is half the button's side: radius 20
// needs a button of 40 by 40.
Look roundSymbol(const QColor& fill, const QColor& hover, int radius) {
  return {rule(QStringLiteral("QToolButton"), {QStringLiteral("background: %1;").arg(css(fill)), QStringLiteral("border: none;"),
                                              QStringLiteral("border-radius: %1;").arg(px(radius))}) +
          rule(QStringLiteral("QToolButton:hover"), {QStringLiteral("background: %1;").arg(css(hover))})};
}

Look flatButton(const QColor& fillColour, const QColor& hover, const char* kind) {
  const QString k = QString::fromLatin1(kind);
  return {rule(k, {QStringLiteral("border: none;"), QStringLiteral("background: %1;").arg(css(fillColour))}) +
          rule(k + QStringLiteral(":hover"), {QStringLiteral("background: %1;").arg(css(hover))})};
}

Look bareToolButton(int pad) {
  QStringList d{QStringLiteral("border: none;")};
  // Either padding or a transparent background is written, not both: pad 4 gives "border: none;
  // padding: 4px;".
  if (pad >= 0) d << QStringLiteral("padding: %1;").arg(px(pad));
  else d << QStringLiteral("background: transparent;");
  return {rule(QStringLiteral("QToolButton"), d)};
}

// The placeholders follow the order of the arguments, not their order in the text: %5 is the
// radius and comes before %3, the text colour. A new argument goes at the end, or the numbers must
// be shifted.
Look shareMenu() {
  return {QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: %5; padding: %6 0; }"
                         "QMenu::item { padding: 14px 28px 14px 14px; color: %3; font-size: %7; }"
                         "QMenu::item:selected { background: %4; }"
                         "QMenu::icon { padding-left: 14px; }")
              .arg(css(theme::surface), css(theme::line), css(theme::text), css(theme::palette::grey100),
                   px(theme::radius::tiny), px(theme::space::sm), px(theme::type::subtitle))};
}

// The drop-down part is restyled, so the arrow is given as well: a 10px picture from the resources
// inside the 18px wide button.
Look scheduleBox() {
  return {QStringLiteral("QComboBox { border: 1px solid %1; border-radius: %4; padding: %5 %6;"
                         " background: %2; font-size: %7; color: %3; }"
                         "QComboBox::drop-down { border: none; width: 18px; }"
                         "QComboBox::down-arrow { image: url(:/symbol-images/chevron-down-10.png); width: 10px;"
                         " height: 10px; }")
              .arg(css(theme::disabled), css(theme::surface), css(theme::text), px(theme::radius::small),
                   px(theme::space::xs), px(theme::space::s), px(theme::type::body))};
}

Look outlinedButton(const QColor& color) {
  return {QStringLiteral("QPushButton { background: %2; color: %1; border: 1px solid %1; border-radius: %4;"
                         " font-size: %5; }"
                         "QPushButton:hover { background: %3; }")
              .arg(css(color), css(theme::surface), css(theme::palette::grey50), px(theme::radius::medium),
                   px(theme::type::bodyLarge))};
}

// The compact rule is more specific than the plain one, so its even padding wins. Qt reads the
// property when it applies the style; changing it later needs the style applied again. The hover
// tint multiplies the colour's HSV brightness by 1.9 and lowers the saturation on overflow; black
// stays black.
Look outlinedAction(const QString& name, const QColor& color) {
  return {QStringLiteral("QPushButton#%1 { color: %2; background: %4; border: 1px solid %2; border-radius: %5;"
                         " padding: %6 %7; }"
                         "QPushButton#%1[compact=\"true\"] { padding: %6 %6; }"
                         "QPushButton#%1:hover { background: %3; }")
              .arg(name, css(color), css(color.lighter(190)), css(theme::surface), px(theme::radius::tiny),
                   px(theme::space::sm), px(theme::space::ml))};
}

// The base must consist of whole rules, since a rule cannot follow bare declarations. Only the
// border's colour is set here; its width and style come from the base.
Look withDisabled(const Look& base, const QColor& textColor) {
  return {base.sheet + QStringLiteral("QPushButton:disabled { color: %1; border-color: %2; }")
                           .arg(css(textColor), css(theme::line))};
}

Look segmentTab(bool on, int edge) {
  const QString r = px(theme::radius::card);
  // Only the sign of edge counts. -1 rounds the two left corners, 1 the two right ones, and 0 adds
  // nothing, so the middle tab stays square where it meets its neighbours.
  const QString corners = edge < 0   ? QStringLiteral("border-top-left-radius: %1; border-bottom-left-radius: %1;").arg(r)
                          : edge > 0 ? QStringLiteral("border-top-right-radius: %1; border-bottom-right-radius: %1;").arg(r)
                                     : QString();
  return {QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; font-size: %5;"
                         " border: 1.5px solid %3; %4 }")
              .arg(css(on ? theme::brand : theme::surface), css(on ? theme::palette::black : theme::shade(138)),
                   css(on ? theme::palette::black : theme::line), corners, px(theme::type::caption))};
}

// Added after the base, so it overrides a padding the base wrote in a plain QPushButton rule.
Look withPadding(const Look& base, int padV, int padH) {
  return {base.sheet + rule(QStringLiteral("QPushButton"), {padding(padV, padH)})};
}

Look bareLineEdit(const QColor& textColor, int size) {
  QStringList d{QStringLiteral("background: transparent;"), QStringLiteral("border: none;")};
  if (size > 0) d << QStringLiteral("font-size: %1;").arg(px(size));
  if (textColor.isValid()) d << QStringLiteral("color: %1;").arg(css(textColor));
  return {rule(QStringLiteral("QLineEdit"), d)};
}

Look handle(const QColor& color, int radius) { return fill(color, radius); }

Look transparent() { return {QStringLiteral("background: transparent;")}; }

}  // namespace looks

}  // namespace ui
