#include "core/services/socket_service.h"

#include "core/config/app_config.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QVariantMap>

namespace {

const QString kNewOrder = QStringLiteral("-newOrder");
const QString kAssignedOrder = QStringLiteral("-assignedOrder");
const QString kCloseOrder = QStringLiteral("-closeOrder");

QVariant toVariant(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object: {
      QVariantMap map;
      for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
      return map;
    }
    case nlohmann::json::value_t::array: {
      QVariantList list;
      for (const auto& item : value) list.append(toVariant(item));
      return list;
    }
    case nlohmann::json::value_t::string:
      return QString::fromStdString(value.get<std::string>());
    case nlohmann::json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return QVariant::fromValue<qint64>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return QVariant::fromValue<quint64>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return value.get<double>();
    default:
      return QVariant();
  }
}

// An entry's order id as text: a text as it stands, a whole number by its decimal digits.
std::optional<QString> orderIdText(const QVariant& entry) {
  const QVariantMap map = entry.toMap();
  const auto it = map.constFind(QStringLiteral("order_id"));
  if (it == map.constEnd()) return std::nullopt;
  switch (it->typeId()) {
    case QMetaType::QString:
      return it->toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
      return QString::number(it->toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
      return QString::number(it->toULongLong());
    default:
      return std::nullopt;
  }
}

}  // namespace

SocketService::SocketService() : SocketService(AppConfig::instance().backendUrl(), socketio::ClientOptions{}) {}

SocketService::SocketService(const QString& baseAddress, socketio::ClientOptions options) {
  initConfig(baseAddress, std::move(options));
}

SocketService::~SocketService() = default;

void SocketService::initConfig(const QString& baseAddress, socketio::ClientOptions options) {
  options.autoConnect = false;  // the handlers go in first
  socket_ = std::make_unique<socketio::SocketIoClient>(socketio::channelUrl(baseAddress), std::move(options));
  auto* s = socket_.get();
  // An event or a connection change first checks which restaurant is stored now.
  connect(s, &socketio::SocketIoClient::eventArriving, this, [this] { followStoredRestaurant(); });
  connect(s, &socketio::SocketIoClient::connected, this, [this] {
    followStoredRestaurant();
    debugPrint(QStringLiteral("Movil conectado al socket"));
    notifyListeners();
  });
  connect(s, &socketio::SocketIoClient::disconnected, this, [this] {
    followStoredRestaurant();
    debugPrint(QStringLiteral("Movil desconectado del socket"));
    notifyListeners();
  });
  restaurantId_ = UserPreferencesRepositoryImpl::instance().getRestaurantId();
  listenTo(restaurantId_);
  s->open();
}

void SocketService::listenTo(qint64 restaurantId) {
  const QString id = QString::number(restaurantId);
  socket_->on(id + kNewOrder, [this](const nlohmann::json& args) { onNewOrder(args); });
  socket_->on(id + kAssignedOrder, [this](const nlohmann::json&) {
    debugPrint(QStringLiteral("un rider acepto la orden"));
    notifyListeners();
  });
  socket_->on(id + kCloseOrder, [this](const nlohmann::json&) {
    debugPrint(QStringLiteral("un rider cerro la orden"));
    notifyListeners();
  });
}

void SocketService::followStoredRestaurant() const {
  const qint64 stored = UserPreferencesRepositoryImpl::instance().getRestaurantId();
  if (stored == restaurantId_) return;
  auto* self = const_cast<SocketService*>(this);
  const QString old = QString::number(restaurantId_);
  for (const QString& suffix : {kNewOrder, kAssignedOrder, kCloseOrder}) self->socket_->off(old + suffix);
  restaurantId_ = stored;
  self->listenTo(stored);
  pendingOrders_ = QVariantList();
}

void SocketService::onNewOrder(const nlohmann::json& args) {
  debugPrint(QStringLiteral("acaba de caer una nueva orden"));
  // A payload without a "data" member still announces an order: it is kept as an empty entry.
  QVariant entry = QVariantMap();
  if (!args.empty() && args.front().is_object()) {
    const auto data = args.front().find("data");
    if (data != args.front().end()) entry = toVariant(*data);
  }
  pendingOrders_.append(entry);
  notifyListeners();
}

const QVariantList& SocketService::pendingOrders() const {
  followStoredRestaurant();
  return pendingOrders_;
}

void SocketService::restartPendingOrder() {
  followStoredRestaurant();
  pendingOrders_ = QVariantList();
  notifyListeners();
}

void SocketService::removePendingOrder(const QString& orderId) {
  followStoredRestaurant();
  for (qsizetype i = 0; i < pendingOrders_.size(); ++i) {
    if (orderIdText(pendingOrders_.at(i)) == orderId) {
      pendingOrders_.removeAt(i);
      break;
    }
  }
  notifyListeners();
}
