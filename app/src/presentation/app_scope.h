// The application-wide objects above all pages. Each is created when a page first looks it
// up, never earlier, and lives as long as the scope (the root view).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class LocationBloc;
class Navigator;
class RestaurantPaymentBloc;
class SocketService;
class SwitchButtonBloc;

class AppScope : public QWidget {
  Q_OBJECT
 public:
  explicit AppScope(QWidget* parent = nullptr);
  ~AppScope() override;

  // The scope above a widget, or the application's one.
  static AppScope* of(const QWidget* widget);

  SocketService& socketService();
  LocationBloc& locationBloc();
  RestaurantPaymentBloc& restaurantPaymentBloc();
  SwitchButtonBloc& switchButtonBloc();

  bool hasSocketService() const { return socket_ != nullptr; }
  bool hasLocationBloc() const { return location_ != nullptr; }
  bool hasRestaurantPaymentBloc() const { return payment_ != nullptr; }
  bool hasSwitchButtonBloc() const { return switch_ != nullptr; }

  // Tests: how the socket service is made at its first lookup.
  void setSocketServiceFactory(std::function<std::unique_ptr<SocketService>()> factory);

 private:
  std::function<std::unique_ptr<SocketService>()> socketFactory_;
  std::unique_ptr<SocketService> socket_;
  std::unique_ptr<LocationBloc> location_;
  std::unique_ptr<RestaurantPaymentBloc> payment_;
  std::unique_ptr<SwitchButtonBloc> switch_;
};
