// The small markup of the legal texts: an asterisk switches between regular and bold.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TextSpan {
  QString text;
  bool bold = false;
  bool operator==(const TextSpan&) const = default;
};

// One span per piece between asterisks (empty pieces kept); the pieces at odd positions are
// bold. Each call starts regular, so an unmatched asterisk makes only the rest of this text bold.
QList<TextSpan> parse(const QString& text);

// A block of a legal text: a group of paragraphs shown as one justified run, or one bullet.
struct LegalBlock {
  enum class Kind { Paragraphs, Bullet };
  Kind kind;
  QStringList texts;  // one text for a bullet
};

// The paragraph group: each paragraph gets one line break appended.
QWidget* richParagraphs(const QStringList& paragraphs);
// "    • " and, beside it, the item's text with one line break appended.
QWidget* bullet(const QString& text);

// The texts, read from the resources.
QList<LegalBlock> termsOfUseBlocks();
QList<LegalBlock> privacyNoticeBlocks();
