// One benefit as a ticket with notched edges: the business's logo and cover, its name, the
// offer, the expiry and the city, a cut line and the "Llamar" / "Ubicación" actions. Expired
// tickets are greyed and veiled with "VENCIDO"; tickets about to expire carry "VENCE PRONTO".
#pragma once

#include "domain/models/benefits_model.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/ticket_shape.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLayout;
class QPushButton;

class BenefitTicket : public QWidget {
  Q_OBJECT
 public:
  enum class State { Current, NearEnd, Expired };

  BenefitTicket(const BenefitsModel& benefit, State state, QWidget* parent = nullptr);

  static State stateOf(const BenefitsModel& benefit);
  State state() const { return state_; }
  const BenefitsModel& benefit() const { return benefit_; }
  QPushButton* callButton() const { return call_; }
  QPushButton* mapButton() const { return map_; }
  // What a double click does (nothing when unset).
  void setOnDoubleClick(std::function<void()> fn) { onDoubleClick_ = std::move(fn); }

  static QColor dateColor(State state);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  static constexpr int kShadowBlur = 10;
  QLayout* logoColumn(bool expired);
  QLayout* texts();
  QLayout* bottomRow();
  QLayout* actions(bool expired);
  static QImage shadowFor(const QPainterPath& outline, const QSize& size, int alpha);
  static QImage blurredShadow(const QPainterPath& outline, const QSize& size, int alpha);

  BenefitsModel benefit_;
  State state_;
  CouponClipper clipper_{11, 4};
  HoleBorderPainter holes_{11, 4, theme::line};
  QPushButton* call_;
  QPushButton* map_;
  QWidget* veil_ = nullptr;
  std::function<void()> onDoubleClick_;
  QImage shadow_;
  QSize shadowSize_;
  bool shadowExpired_ = false;
};

// The dashed cut line with its scissors, 16 in from both sides.
class CutLine : public QWidget {
 public:
  explicit CutLine(QWidget* parent = nullptr);
  // The segments of a line `width` wide (after the margins): floor(width / 6) - 1, never below 0.
  static int segmentCount(qreal width);
  QSize sizeHint() const override { return {200, 16}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};
