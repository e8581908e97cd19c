/*
 * Joins what was not done and its cause with one space, and drops the space when the cause is
 * empty.
 */
#include "presentation/utils/failed_change.h"

#include "presentation/ui/dialogs.h"

#include <QLatin1Char>

void tellFailedChange(QWidget* context, const QString& what, const QString& cause) {
  muestraAlerta(context, QStringLiteral("IMPORTANTE"), cause.isEmpty() ? what : what + QLatin1Char(' ') + cause);
}
