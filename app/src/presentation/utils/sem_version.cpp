/*
 * Parses version texts into three numbers and a list of pre-release identifiers, and orders them
 * by precedence. Parsing cuts the text from the right, build data first and pre-release next, so
 * that only the dotted numbers remain. Build data is checked but not kept, which is why it cannot
 * affect a comparison.
 */
#include "presentation/utils/sem_version.h"

namespace {

// Only ASCII digits count; QChar::isDigit would also accept digits of other scripts.
bool isNumeric(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool isIdentifier(const QString& s, bool allowDots) {
  if (s.isEmpty()) return false;
  for (QChar c : s) {
    const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                    (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-') ||
                    (allowDots && c == QLatin1Char('.'));
    if (!ok) return false;
  }
  return true;
}

// The last digit always stays, so "000" becomes "0" and not an empty text.
QString withoutLeadingZeros(const QString& s) {
  qsizetype i = 0;
  while (i + 1 < s.size() && s.at(i) == QLatin1Char('0')) ++i;
  return s.mid(i);
}

[[noreturn]] void malformed(const QString& text) {
  throw std::invalid_argument(("Versión no válida: " + text).toStdString());
}

qint64 number(const QString& part, const QString& text) {
  // Up to 18 digits always fit in a qint64, so toLongLong cannot overflow; a longer number is
  // rejected.
  if (!isNumeric(part) || part.size() > 18) malformed(text);
  return part.toLongLong();
}

}  // namespace

SemVersion SemVersion::parse(const QString& text) {
  QString rest = text;
  QString build;
  // The build goes first because it may itself contain "-". "2.0.64-beta.2+7" gives the build "7",
  // then the pre-release "beta.2" and the numbers "2.0.64".
  if (const qsizetype plus = rest.indexOf(QLatin1Char('+')); plus >= 0) {
    build = rest.mid(plus + 1);
    rest = rest.left(plus);
    if (!isIdentifier(build, true) || build.startsWith(QLatin1Char('.')) || build.endsWith(QLatin1Char('.')) ||
        build.contains(QStringLiteral("..")))
      malformed(text);
  }
  SemVersion v;
  if (const qsizetype dash = rest.indexOf(QLatin1Char('-')); dash >= 0) {
    const QString pre = rest.mid(dash + 1);
    rest = rest.left(dash);
    // The split keeps empty pieces, so "1.0-" and "1.0-a..b" fail the identifier check. Dashes
    // after the first belong to an identifier.
    v.pre_ = pre.split(QLatin1Char('.'));
    for (const QString& id : v.pre_)
      if (!isIdentifier(id, false)) malformed(text);
  }
  const QStringList numbers = rest.split(QLatin1Char('.'));
  if (rest.isEmpty()) malformed(text);
  for (const QString& n : numbers)
    if (!isNumeric(n)) malformed(text);
  v.major_ = number(numbers.at(0), text);
  if (numbers.size() > 1) v.minor_ = number(numbers.at(1), text);
  if (numbers.size() > 2) v.patch_ = number(numbers.at(2), text);
  return v;
}

std::strong_ordering SemVersion::operator<=>(const SemVersion& other) const {
  if (auto c = major_ <=> other.major_; c != 0) return c;
  if (auto c = minor_ <=> other.minor_; c != 0) return c;
  if (auto c = patch_ <=> other.patch_; c != 0) return c;
  if (pre_.isEmpty() && other.pre_.isEmpty()) return std::strong_ordering::equal;
  if (pre_.isEmpty()) return std::strong_ordering::greater;
  if (other.pre_.isEmpty()) return std::strong_ordering::less;
  const qsizetype shared = std::min(pre_.size(), other.pre_.size());
  for (qsizetype i = 0; i < shared; ++i) {
    const QString& a = pre_.at(i);
    const QString& b = other.pre_.at(i);
    const bool an = isNumeric(a), bn = isNumeric(b);
    if (an && bn) {
      // Compare numerically without overflow: length first, then digits.
      const QString ta = withoutLeadingZeros(a);
      const QString tb = withoutLeadingZeros(b);
      // Without leading zeros the longer number is the larger, so "9" sorts below "10", which a
      // plain text comparison would reverse.
      if (auto c = ta.size() <=> tb.size(); c != 0) return c;
      if (int c = QString::compare(ta, tb); c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (an != bn) {
      return an ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (int c = QString::compare(a, b); c != 0) {
      return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    }
  }
  // With all shared identifiers equal, the longer list ranks higher: "beta" comes before "beta.1".
  return pre_.size() <=> other.pre_.size();
}
