// Writing request bodies: one flat JSON object whose members keep the order they are added
// in. Integers go as JSON integers, decimal amounts always with a fraction (35 -> 35.0),
// truth values as 1 and 0, texts as UTF-8 strings with only quotes, backslashes and control
// characters escaped.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

class JsonBody {
 public:
  JsonBody& integer(const char* key, qint64 value);
  JsonBody& text(const char* key, const QString& value);
  JsonBody& decimal(const char* key, double value);
  JsonBody& flag(const char* key, bool value);  // 1 or 0
  JsonBody& null(const char* key);

  QByteArray bytes() const;

 private:
  nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};
