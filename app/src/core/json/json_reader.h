// Reading backend JSON, one member at a time, by value kind. Every model reader of the data
// layer uses only these functions, so the kinds behave the same everywhere:
//
// | kind                | absent or null | accepted, anything else throws ReplyFormatError      |
// |---------------------|----------------|-------------------------------------------------------|
// | integer             | 0              | a JSON integer (no fraction, no exponent) that fits   |
// |                     |                | 64 bits signed                                        |
// | text                | ""             | a JSON string                                         |
// | valueText(d)        | d              | any value as text: strings as they are, integers in   |
// |                     |                | digits, decimals shortest with a fraction ("12.0"),   |
// |                     |                | true/false as "true"/"false"                          |
// | amountText(d)       | d              | as valueText, but a text that reads as NaN or         |
// |                     |                | infinite ("nan", "inf", "1e999") throws               |
// | decimal             | 0.0            | any JSON number                                       |
// | strictDecimal       | throws         | a number written with fraction or exponent            |
// | strictDecimalOrZero | 0.0            | the same                                              |
// | flag                | false          | anything; true only for the number 1 (1 or 1.0)       |
// | list(reader)        | throws         | an array of objects, each read by reader, in order    |
// | wholeNumberText(d)  | d              | a number rounded half away from zero, in digits; the  |
// |                     |                | whole number must fit 64 bits signed                  |
// | requiredDecimal     | throws         | any JSON number                                       |
// | requiredText        | throws         | a JSON string                                         |
//
// No kind ever gives NaN or an infinite number: a JSON number past the double range is
// already refused by parse().
//
// object() and optionalObject() step into nested objects. The object a kind reads from must
// itself be a JSON object.
//
// parseReply() turns reply bytes into a value: it decodes the body by the reply's character
// set, refuses input nested deeper than kMaxNesting, and throws ReplyFormatError for a body
// that is not JSON.
#pragma once

#include "core/json_nesting.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace jsonread {

using Json = nlohmann::json;

// A reply that is not JSON, or a member of the wrong kind: an error of the task, not a
// failure value.
class ReplyFormatError : public std::runtime_error {
 public:
  explicit ReplyFormatError(const std::string& what) : std::runtime_error(what) {}
};

inline constexpr int kMaxNesting = kMaxJsonNesting;

// The body as UTF-8: UTF-8 for application/json without a charset, the named charset when
// there is one, Latin-1 for another content type without one. Throws ReplyFormatError when
// the body cannot be decoded.
QByteArray decodeToUtf8(const QByteArray& body, const QByteArray& contentType);
QString decodeText(const QByteArray& body, const QByteArray& contentType);

// Parses bytes already in UTF-8 (the nesting limit applies).
Json parse(const QByteArray& utf8);
// decodeToUtf8, then parse.
Json parseReply(const QByteArray& body, const QByteArray& contentType);

// A JSON integer as a signed 64-bit number. Throws for another kind and for a whole number from
// 2^63 up, which would otherwise wrap to a negative one; ids above 2^53 stay exact. For any
// nlohmann flavour: the card-payment records are ordered.
template <typename J>
qint64 integerValue(const J& value, std::string_view key) {
  if (!value.is_number_integer()) throw ReplyFormatError("member '" + std::string(key) + "': expected an integer");
  if (value.is_number_unsigned() &&
      value.template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
    throw ReplyFormatError("member '" + std::string(key) + "': integer beyond 64 bits");
  return value.template get<qint64>();
}

// The member, or null when it is absent. Throws when `object` is not an object.
const Json* member(const Json& object, std::string_view key);

qint64 integer(const Json& object, std::string_view key);
QString text(const Json& object, std::string_view key);
QString valueText(const Json& object, std::string_view key, const QString& absent);
// For amounts and quantities kept as text: their text is later read as a number.
QString amountText(const Json& object, std::string_view key, const QString& absent);
double decimal(const Json& object, std::string_view key);
double strictDecimal(const Json& object, std::string_view key);
double strictDecimalOrZero(const Json& object, std::string_view key);
bool flag(const Json& object, std::string_view key);
QString wholeNumberText(const Json& object, std::string_view key, const QString& absent);
double requiredDecimal(const Json& object, std::string_view key);
QString requiredText(const Json& object, std::string_view key);

// A nested object that must be present.
const Json& object(const Json& parent, std::string_view key);
// A nested object that may be absent or null (then null is returned).
const Json* optionalObject(const Json& parent, std::string_view key);
// Throws unless `value` is an object; `what` names it in the message.
const Json& requireObject(const Json& value, std::string_view what);

// A JSON value as text, by the rules of valueText.
QString toValueText(const Json& value);

// An array value (a reply's "data") whose elements must all be objects, each read by `read`
// (a function of a const Json& object), in the array's order.
template <typename Read>
auto listOf(const Json& array, Read read, std::string_view what = "list")
    -> QList<decltype(read(std::declval<const Json&>()))> {
  if (!array.is_array()) throw ReplyFormatError(std::string(what) + ": expected an array");
  QList<decltype(read(std::declval<const Json&>()))> out;
  out.reserve(static_cast<qsizetype>(array.size()));
  for (const Json& element : array) {
    if (!element.is_object()) throw ReplyFormatError(std::string(what) + ": element is not an object");
    out.push_back(read(element));
  }
  return out;
}

// The same for a member that must be present.
template <typename Read>
auto list(const Json& object, std::string_view key, Read read) -> QList<decltype(read(std::declval<const Json&>()))> {
  const Json* m = member(object, key);
  if (!m || !m->is_array()) throw ReplyFormatError("member '" + std::string(key) + "': expected an array");
  return listOf(*m, read, key);
}

// Element 0 of an array member that must be present and not empty, read by `read`; the
// other elements are not looked at.
template <typename Read>
auto first(const Json& object, std::string_view key, Read read) -> decltype(read(std::declval<const Json&>())) {
  const Json* m = member(object, key);
  if (!m || !m->is_array()) throw ReplyFormatError("member '" + std::string(key) + "': expected an array");
  if (m->empty()) throw ReplyFormatError("member '" + std::string(key) + "': empty array");
  const Json& element = m->front();
  if (!element.is_object()) throw ReplyFormatError("member '" + std::string(key) + "': element is not an object");
  return read(element);
}

}  // namespace jsonread
