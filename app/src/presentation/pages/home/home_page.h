// The order dashboard's shell: the title block that rocks while new orders wait, the alert
// sound driven by the channel's pending list, and the bottom bar. The order list, the
// indicators and the side pane come with the orders pages.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class SocketService;

class HomePage : public QWidget {
  Q_OBJECT
 public:
  explicit HomePage(QWidget* parent = nullptr);
  ~HomePage() override;

  // The title block shows the rocking logo (true) or the still one.
  bool isAlerting() const;

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void scheduleBuild();
  void build();
  QWidget* crearTitulo(SocketService& socket);
  void stopFile();

  QPointer<SocketService> socket_;
  QVBoxLayout* titleHolder_ = nullptr;
  QPointer<QWidget> title_;
  bool buildScheduled_ = false;
};
