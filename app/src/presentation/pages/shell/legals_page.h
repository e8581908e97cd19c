// The two legal reading pages: the terms of use ("legals") and the privacy notice ("privacy").
// Both also open inside a bottom sheet from the login page; their back arrow closes whichever
// route holds them.
#pragma once

#include "presentation/pages/shell/legal_markup.h"

#include <QWidget>

class QScrollArea;

class LegalTextPage : public QWidget {
  Q_OBJECT
 public:
  LegalTextPage(const QString& title, const QList<LegalBlock>& blocks, QWidget* parent = nullptr);

 protected:
  QWidget* crearBarra();
  QWidget* crearTitulo(const QString& title);
  QWidget* crearText(const QList<LegalBlock>& blocks);
  QScrollArea* crearCuerpo(QWidget* column);
  void paintEvent(QPaintEvent*) override;

 private:
  void closeRoute();  // the back arrow: closes the route (page or sheet) that holds this page
};

class LegalsPage : public LegalTextPage {
  Q_OBJECT
 public:
  explicit LegalsPage(QWidget* parent = nullptr);
};

class PrivacyPolicyPage : public LegalTextPage {
  Q_OBJECT
 public:
  explicit PrivacyPolicyPage(QWidget* parent = nullptr);
};
