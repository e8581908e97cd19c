#include "data/json/json_body.h"

JsonBody& JsonBody::integer(const char* key, qint64 value) {
  json_[key] = static_cast<std::int64_t>(value);
  return *this;
}

JsonBody& JsonBody::text(const char* key, const QString& value) {
  json_[key] = value.toStdString();
  return *this;
}

JsonBody& JsonBody::decimal(const char* key, double value) {
  json_[key] = value;  // a double is written with ".0" when whole
  return *this;
}

JsonBody& JsonBody::flag(const char* key, bool value) {
  json_[key] = value ? 1 : 0;
  return *this;
}

JsonBody& JsonBody::null(const char* key) {
  json_[key] = nullptr;
  return *this;
}

QByteArray JsonBody::bytes() const {
  // Texts come from QString, so they are valid UTF-8; replace is only a guard.
  const std::string s = json_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
