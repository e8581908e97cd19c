// The shared dialogs: the standard alert and the wait dialog, both routes of the navigator.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// A modal alert with a title, a message (both plain text) and, without actions, one button
// "Entiendo" that closes it. `dismissible` decides whether a tap outside or the back action
// closes it. Returns at once.
void muestraAlerta(QWidget* context, const QString& title, const QString& message,
                   const QList<QWidget*>& actions = {}, bool dismissible = true);

// The wait dialog: `textToShow`, or "Espere..." when empty, over a moving progress bar. A tap
// outside does not close it; the caller closes it with one navigator pop.
void mostrarLoading(QWidget* context, const QString& textToShow = {});
