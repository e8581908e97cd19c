// Selling tips: two video tiles that open their video in the system's browser, and the hint
// that leads to the coupons.
#pragma once

#include <QString>
#include <QWidget>

class TipsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TipsPage(QWidget* parent = nullptr);

  // The two videos' links, from the settings.
  static QString packingVideoLink();
  static QString errandVideoLink();

 private:
  QWidget* crearCuerpo();
  QWidget* videoContainer(const QString& title, const QString& link, const QString& asset, const QString& name);
};
