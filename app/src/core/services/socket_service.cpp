#include "core/services/socket_service.h"

#include "core/config/app_config.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace {

// Orders announced that no read listed yet: enough for any real burst, bounded for a long day.
constexpr std::size_t kAnnouncedKept = 1000;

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
    // Socket.IO replays nothing: what happened while the channel was down must be read.
    if (everConnected_) missedEventsReadDue_ = true;
    everConnected_ = true;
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
  forgetOrders();
}

void SocketService::forgetOrders() const {
  listed_.reset();
  announced_.clear();
  foundByRead_.clear();
}

bool SocketService::isConnected() const { return socket_->isConnected(); }

qsizetype SocketService::indexOfPending(const QString& orderId) const {
  for (qsizetype i = 0; i < pendingOrders_.size(); ++i)
    if (orderIdText(pendingOrders_.at(i)) == orderId) return i;
  return -1;
}

void SocketService::rememberAnnounced(const QString& orderId) {
  if (std::find(announced_.begin(), announced_.end(), orderId) != announced_.end()) return;
  announced_.push_back(orderId);
  if (announced_.size() > kAnnouncedKept) announced_.pop_front();
}

void SocketService::onNewOrder(const nlohmann::json& args) {
  debugPrint(QStringLiteral("acaba de caer una nueva orden"));
  // A payload without a "data" member still announces an order: it is kept as an empty entry.
  QVariant entry = QVariantMap();
  if (!args.empty() && args.front().is_object()) {
    const auto data = args.front().find("data");
    if (data != args.front().end()) entry = toVariant(*data);
  }
  // One entry per order: a second event of an order already pending, or of one a read
  // already made pending, rings nothing more.
  if (const auto id = orderIdText(entry)) {
    if (indexOfPending(*id) >= 0 || foundByRead_.contains(*id)) {
      notifyListeners();
      return;
    }
    if (!listed_ || !listed_->contains(*id)) rememberAnnounced(*id);
  }
  pendingOrders_.append(entry);
  notifyListeners();
}

void SocketService::followActiveOrders(const QList<ListedOrder>& orders) {
  followStoredRestaurant();
  missedEventsReadDue_ = false;
  QHash<QString, bool> waitingById;
  waitingById.reserve(orders.size());
  for (const ListedOrder& o : orders) waitingById.insert(o.id, o.waiting);
  bool changed = false;

  // Entries of orders answered (here, on another computer) or gone.
  for (qsizetype i = pendingOrders_.size() - 1; i >= 0; --i) {
    const auto id = orderIdText(pendingOrders_.at(i));
    if (!id) continue;
    const auto it = waitingById.constFind(*id);
    const bool answered = it != waitingById.constEnd() && !it.value();
    const bool gone = it == waitingById.constEnd() && listed_ && listed_->contains(*id);
    if (answered || gone) {
      pendingOrders_.removeAt(i);
      changed = true;
    }
  }

  // Orders nothing showed before, oldest first (the list comes newest first). The first read
  // only takes what already waits: no event announced those.
  if (listed_) {
    for (auto o = orders.crbegin(); o != orders.crend(); ++o) {
      if (!o->waiting || o->id.isEmpty() || listed_->contains(o->id)) continue;
      if (std::find(announced_.begin(), announced_.end(), o->id) != announced_.end()) continue;
      if (indexOfPending(o->id) >= 0) continue;
      QVariantMap entry;
      entry.insert(QStringLiteral("order_id"), o->id);
      pendingOrders_.append(entry);
      foundByRead_.insert(o->id);
      changed = true;
    }
  }

  // What this read listed is known from now on; what it no longer lists is forgotten.
  std::erase_if(announced_, [&](const QString& id) { return waitingById.contains(id); });
  for (auto it = foundByRead_.begin(); it != foundByRead_.end();)
    it = waitingById.contains(*it) ? std::next(it) : foundByRead_.erase(it);
  listed_ = std::move(waitingById);
  if (changed) notifyListeners();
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
  for (qsizetype i = indexOfPending(orderId); i >= 0; i = indexOfPending(orderId)) pendingOrders_.removeAt(i);
  notifyListeners();
}
