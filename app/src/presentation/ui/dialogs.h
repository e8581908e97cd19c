// The shared dialogs (routes of the navigator) and the shared views: the standard alert, the
// wait dialog, the empty-list view and the start-up view.
#pragma once

#include "presentation/framework/navigator.h"
#include "presentation/ui/theme.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

// A modal alert with a title, a message (both plain text) and, without actions, one button
// "Entiendo" that closes it. `dismissible` decides whether a tap outside or the back action
// closes it. Returns at once.
void muestraAlerta(QWidget* context, const QString& title, const QString& message,
                   const QList<QWidget*>& actions = {}, bool dismissible = true);

// The wait dialog: `textToShow`, or "Espere..." when empty, over a moving progress bar. A tap
// outside does not close it; the caller closes it with one navigator pop.
void mostrarLoading(QWidget* context, const QString& textToShow = {});

namespace ui {

// The buttons the keys of a dialog, a sheet or a form page press: Enter `main` while it is
// enabled (unless another button has the keyboard focus), Escape `cancel` where there is one.
void setDialogKeys(QAbstractButton* main, QAbstractButton* cancel = nullptr);

// The wait dialog as a route of one's own: closing the handle (or dropping it) closes exactly
// that dialog, wherever it lies, however the work it waited for ended.
OpenRoute showWait(QWidget* context, const QString& textToShow = {});

// A question on the alert's panel with two buttons of equal width side by side: the cancel
// one, which closes it, and the confirming one.
struct ConfirmDialog {
  QString title;
  QString message;
  QString confirmText;
  QColor confirmFill = theme::danger;
  QColor confirmTextColor = theme::surface;
  QString cancelText = QStringLiteral("Cancelar");
  QColor cancelFill = theme::line;
  QColor cancelTextColor = theme::palette::black;
  int radius = theme::radius::medium;
  // The names tests find the dialog and its buttons by.
  QString name = QStringLiteral("confirmDialog");
  QString cancelName = QStringLiteral("dialogCancel");
  QString confirmName = QStringLiteral("dialogConfirm");
  bool dismissible = true;
  // The route's name on the navigator; empty: `name`.
  QString routeName;
  // The room between the message and the buttons.
  int spacingAbove = 6;
  // The buttons may get narrower than their text (a narrow window) rather than widen the panel.
  bool buttonsShrink = false;
};
// Shows it. The confirming button calls `onConfirm` with the dialog, which stays open until
// its owner closes it (Navigator::closeRouteOf); each press calls it again.
RouteResult showConfirmDialog(QWidget* context, const ConfirmDialog& dialog,
                              std::function<void(QPointer<QWidget> dialog)> onConfirm);

}  // namespace ui

// The empty-list view: the message over the grey logo, or over the animation when an
// animation asset is named.
QWidget* muestraWidgetSinDatos(const QString& message, const QString& lottieAsset = {});

// The start-up view: logo, spinner, "Iniciando...", and under them a message (plain text,
// none at first).
QWidget* loader();
// Shows `message` under the start-up view's spinner; an empty one hides it.
void setLoaderMessage(QWidget* loaderView, const QString& message);

// The white rounded panel of an alert: the title and the message (plain text) in a vertical
// layout that the caller may extend with its own rows; show it with Navigator::showDialog.
QWidget* dialogPanel(const QString& title, const QString& message);

// A rounded button for a dialog's actions.
QPushButton* dialogActionButton(const QString& text, const QColor& background, const QColor& foreground,
                                int radius = 20);
