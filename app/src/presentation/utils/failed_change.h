// How the user is told of a change the backend did not make (why: failureOf in utils.h).
#pragma once

#include "presentation/utils/utils.h"

#include <QString>

class QWidget;

// The alert "IMPORTANTE" with what was not done ("No se pudo eliminar el cupón.") and its cause.
void tellFailedChange(QWidget* context, const QString& what, const QString& cause);
