// Version texts such as "2.0.63", "2.1", "2.0.64-beta.2+7", compared as semantic versions.
#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <stdexcept>

class SemVersion {
 public:
  // One to three numbers ("2.1" is 2.1.0; numbers after the third are ignored), an optional
  // "-pre.release" and an optional "+build". Throws std::invalid_argument for an empty or
  // malformed text.
  static SemVersion parse(const QString& text);

  qint64 major() const { return major_; }
  qint64 minor() const { return minor_; }
  qint64 patch() const { return patch_; }
  const QStringList& preRelease() const { return pre_; }

  // Precedence: numbers first, a release above its pre-releases, pre-release identifiers one
  // by one (numeric below alphanumeric); build data is ignored.
  std::strong_ordering operator<=>(const SemVersion& other) const;
  bool operator==(const SemVersion& other) const { return (*this <=> other) == 0; }

 private:
  qint64 major_ = 0, minor_ = 0, patch_ = 0;
  QStringList pre_;
};
