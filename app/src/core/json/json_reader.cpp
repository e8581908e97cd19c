/*
 * Turns the bytes of a reply into a JSON value and then reads single members out of it by fixed
 * rules. Bytes go through charset decoding, a nesting check and the parser. The member readers
 * then look a key up through member(), which folds absent and null into one null pointer, so each
 * reader decides only between a default, a conversion and a throw. Nothing is kept between calls,
 * and returned references and pointers point into the caller's JSON value.
 */
#include "core/json/json_reader.h"

#include "core/json_nesting.h"

#include <QLocale>
#include <QStringDecoder>

#include <cmath>

namespace jsonread {

namespace {

// Being noreturn, it can stand as the last statement of a reader that returns a value.
[[noreturn]] void wrongKind(std::string_view key, const char* expected) {
  throw ReplyFormatError("member '" + std::string(key) + "': expected " + expected);
}

// The value must already be known to be a string: get_ref throws nlohmann's own exception
// otherwise. Passing the size keeps text after an embedded NUL.
QString fromStr(const Json& v) {
  const auto& s = v.get_ref<const Json::string_t&>();
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The media type and the charset parameter of a Content-Type value, both lower case.
void splitContentType(const QByteArray& contentType, QByteArray& mediaType, QByteArray& charset) {
  const QList<QByteArray> parts = contentType.split(';');
  mediaType = parts.value(0).trimmed().toLower();
  charset.clear();
  // For `text/plain; Charset="UTF-8"` this yields "text/plain" and "utf-8". The loop does not stop
  // at a match, so the last of several charset parameters wins.
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray p = parts[i].trimmed();
    const qsizetype eq = p.indexOf('=');
    if (eq < 0) continue;
    if (p.left(eq).trimmed().toLower() != "charset") continue;
    QByteArray v = p.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
    charset = v.toLower();
  }
}

// A number of the reply as a double; NaN and infinities are not numbers of ours.
double finite(const Json& v, std::string_view key) {
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw ReplyFormatError("member '" + std::string(key) + "': not a finite number");
  return d;
}

// "nan", "inf", "-Infinity", "1e999": texts that a number reader turns into no number.
bool readsAsNonFinite(const QString& text) {
  QString t = text.trimmed().toLower();
  // One sign is dropped so that "-inf" and "+nan" match the plain words below.
  if (t.startsWith(u'+') || t.startsWith(u'-')) t.remove(0, 1);
  if (t == QLatin1String("nan") || t == QLatin1String("inf") || t == QLatin1String("infinity")) return true;
  // Overflow gives an infinity with ok false; a text that is no number at all gives 0.
  bool ok = false;
  return !std::isfinite(QLocale::c().toDouble(t, &ok));
}

}  // namespace

QString decodeText(const QByteArray& body, const QByteArray& contentType) {
  QByteArray mediaType, charset;
  splitContentType(contentType, mediaType, charset);
  if (charset.isEmpty()) {
    if (mediaType == "application/json") charset = "utf-8";
    else return QString::fromLatin1(body);
  }
  // Bytes above 0x7F in a reply labelled ASCII therefore decode as Latin-1 instead of failing.
  if (charset == "us-ascii" || charset == "ascii") charset = "latin1";
  auto encoding = QStringConverter::encodingForName(charset.constData());
  if (!encoding) throw ReplyFormatError("reply in an unknown character set: " + charset.toStdString());
  // Stateless makes a multi-byte sequence cut off at the end of the body an error; a stateful
  // decoder would hold it back for a next chunk.
  QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
  // decode() returns a lazy object and converting it to QString does the work, so hasError() means
  // something only after this line.
  QString text = decoder.decode(body);
  if (decoder.hasError()) throw ReplyFormatError("reply is not valid " + charset.toStdString());
  return text;
}

QByteArray decodeToUtf8(const QByteArray& body, const QByteArray& contentType) {
  QByteArray mediaType, charset;
  splitContentType(contentType, mediaType, charset);
  // The common case goes straight to the parser, which refuses bytes that are not UTF-8.
  if (charset == "utf-8" || charset == "utf8" || (charset.isEmpty() && mediaType == "application/json")) return body;
  // A Latin-1 byte E9, for example, becomes U+00E9 and then the UTF-8 bytes C3 A9.
  return decodeText(body, contentType).toUtf8();
}

Json parse(const QByteArray& utf8) {
  // Checked on the raw bytes, before a value tree is built. The limit also bounds the recursion of
  // dump() in toValueText().
  if (nestsDeeperThan(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), kMaxNesting))
    throw ReplyFormatError("reply nested too deeply");
  // The base exception is caught because a number like 1e999 raises out_of_range, not parse_error.
  try {
    return Json::parse(utf8.constData(), utf8.constData() + utf8.size());
  } catch (const Json::exception& e) {
    throw ReplyFormatError(std::string("reply is not JSON: ") + e.what());
  }
}

Json parseReply(const QByteArray& body, const QByteArray& contentType) {
  return parse(decodeToUtf8(body, contentType));
}

const Json& requireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) throw ReplyFormatError(std::string(what) + ": expected an object");
  return value;
}

// The pointer is good only while `object` lives unchanged. Without the kind check, find() on an
// array or a string would just report the key as absent.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw ReplyFormatError("reading '" + std::string(key) + "' of a value that is not an object");
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

qint64 integer(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m) return 0;
  return integerValue(*m, key);
}

QString text(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m) return QString();
  if (m->is_string()) return fromStr(*m);
  wrongKind(key, "a string");
}

// The parser stores non-negative integers as unsigned, so that case keeps values from 2^63 to
// 2^64-1 exact. Arrays and objects reach the default and come out as compact JSON. Null matters
// only to direct callers, since valueText() has already replaced it with `absent`.
QString toValueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return fromStr(value);
    case Json::value_t::number_integer: return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null: return QStringLiteral("null");
    // nlohmann writes the shortest form that reads back, with ".0" on whole numbers.
    default: return QString::fromStdString(value.dump());
  }
}

QString valueText(const Json& object, std::string_view key, const QString& absent) {
  const Json* m = member(object, key);
  if (!m) return absent;
  return toValueText(*m);
}

QString amountText(const Json& object, std::string_view key, const QString& absent) {
  const Json* m = member(object, key);
  if (!m) return absent;
  if (m->is_number_float()) finite(*m, key);
  const QString text = toValueText(*m);
  // "-1e999" throws here, while "abc" passes and is returned as it is, spaces included.
  if (m->is_string() && readsAsNonFinite(text)) wrongKind(key, "a finite amount");
  return text;
}

double decimal(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m) return 0.0;
  if (m->is_number()) return finite(*m, key);
  wrongKind(key, "a number");
}

// The stored kind decides: 12.0 and 12e0 pass, 12 throws, and so does an absent member.
double strictDecimal(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (m && m->is_number_float()) return finite(*m, key);
  wrongKind(key, "a number with a fraction");
}

double strictDecimalOrZero(const Json& object, std::string_view key) {
  // Only absent or null gives zero; a plain 5 still throws.
  if (!member(object, key)) return 0.0;
  return strictDecimal(object, key);
}

double requiredDecimal(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (m && m->is_number()) return finite(*m, key);
  wrongKind(key, "a number");
}

QString requiredText(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (m && m->is_string()) return fromStr(*m);
  wrongKind(key, "a string");
}

bool flag(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m || !m->is_number()) return false;  // a JSON true or a string "1" is not 1
  return m->get<double>() == 1.0;
}

QString wholeNumberText(const Json& object, std::string_view key, const QString& absent) {
  const Json* m = member(object, key);
  if (!m) return absent;
  // Integers skip the double, which would lose digits above 2^53: 9007199254740993 stays exact.
  if (m->is_number_integer()) return QString::number(integerValue(*m, key));
  if (!m->is_number()) wrongKind(key, "a number");
  // So 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(m->get<double>());  // halves away from zero
  // -2^63 <= rounded < 2^63, as for the integers
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    throw ReplyFormatError("member '" + std::string(key) + "': whole number beyond 64 bits");
  // -0.4 rounds to negative zero, which would otherwise print as "-0".
  if (rounded == 0.0) return QStringLiteral("0");
  // Format 'f' writes all digits; the default format would turn 1e15 into "1e+15".
  return QString::number(rounded, 'f', 0);
}

const Json& object(const Json& parent, std::string_view key) {
  const Json* m = member(parent, key);
  if (!m || !m->is_object()) wrongKind(key, "an object");
  return *m;
}

// A null pointer means absent or null only; a member of another kind throws, so callers need not
// tell the two apart.
const Json* optionalObject(const Json& parent, std::string_view key) {
  const Json* m = member(parent, key);
  if (!m) return nullptr;
  if (!m->is_object()) wrongKind(key, "an object");
  return m;
}

}  // namespace jsonread
