// Opens the order detail page above the page that holds `from`.
#pragma once

#include <QString>

class QWidget;

void openOrderDetail(QWidget* from, const QString& orderId, bool isRaduvere);
