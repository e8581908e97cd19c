// A floating action button that opens a short list of labelled actions above itself (a
// speed dial). It lives over a host widget, anchored to the host's lower right corner;
// while open it covers the host with a light veil, and a tap outside the entries closes it.
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class SpeedDialEntry : public QAbstractButton {
  Q_OBJECT
 public:
  SpeedDialEntry(const QString& label, const QPixmap& icon, QWidget* parent);
  QSize sizeHint() const override;
  QString label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
  QPixmap icon_;
};

class SpeedDial : public QWidget {
  Q_OBJECT
 public:
  // `symbol`: the icon set's name for the closed button's icon.
  SpeedDial(const QString& symbol, QWidget* host);

  void addEntry(const QString& label, const QString& symbol, std::function<void()> action);
  // Space kept between the button and the host's right and bottom edges.
  void setMargins(int right, int bottom);

  void open();
  void close();
  void toggle() { isOpen() ? close() : open(); }
  bool isOpen() const { return open_; }

  QAbstractButton* button() const { return button_; }
  QList<SpeedDialEntry*> entries() const;
  // The rectangle of the round button in the host's coordinates.
  QRect buttonRect() const;

 signals:
  void opened();
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void place();

  QWidget* host_;
  QAbstractButton* button_;
  QPixmap closedIcon_;
  QPixmap openIcon_;
  struct Entry {
    SpeedDialEntry* widget;
    std::function<void()> action;
  };
  std::vector<Entry> entries_;
  bool open_ = false;
  int right_ = 16;
  int bottom_ = 16;
};
