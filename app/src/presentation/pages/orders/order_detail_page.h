// The order detail page: one order on a page of its own, read when the page opens and again
// after each accept or reject; its answer buttons, packaging charge, "¡ORDEN LISTA!" and
// pickup hand-over. Every notification of the real-time channel rebuilds it without a read.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class NotificationsProvider;
class OrderActions;
class OrderProvider;
class OrderView;
class ReadView;
class SocketService;
class TopBar;
class UserPreferencesRepositoryImpl;

class OrderDetailPage : public QWidget {
  Q_OBJECT
 public:
  OrderDetailPage(UserPreferencesRepositoryImpl& prefs, QString orderId, bool isRaduvere, QWidget* parent = nullptr);
  // Tests: the providers the page uses.
  OrderDetailPage(UserPreferencesRepositoryImpl& prefs, QString orderId, bool isRaduvere,
                  std::shared_ptr<OrderProvider> orders, std::shared_ptr<NotificationsProvider> notifications,
                  QWidget* parent = nullptr);

  const QString& orderId() const { return orderId_; }
  bool isRaduvere() const { return isRaduvere_; }

  OrderActions* actions() const { return actions_; }
  OrderView* view() const { return view_; }
  ReadView* readView() const { return read_; }
  TopBar* topBar() const { return topBar_; }
  // True once the page has shown its order (from the frame after the first one on).
  bool isLoaded() const { return loaded_; }
  // Rebuilds the page from what it holds, as a channel notification does.
  void rebuild();

  static constexpr const char* kErrorText = "Error al consultar la orden";

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void readOrder();
  void updateTopBar();
  void scheduleRebuild();
  void subscribe();

  QString orderId_;
  bool isRaduvere_;
  std::shared_ptr<OrderProvider> orders_;
  std::shared_ptr<NotificationsProvider> notifications_;
  OrderActions* actions_ = nullptr;
  TopBar* topBar_ = nullptr;
  ReadView* read_ = nullptr;
  OrderView* view_ = nullptr;
  QPointer<QWidget> readyButton_;
  QPointer<SocketService> socket_;
  bool loaded_ = false;
  bool rebuildScheduled_ = false;
  bool firstShow_ = true;
};
