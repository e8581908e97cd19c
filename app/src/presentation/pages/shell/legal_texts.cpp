// The terms of use and the privacy notice, kept as data in the resources ":/legal/": a list of
// blocks, {"paragraphs": [...]} or {"bullet": "..."}. Each paragraph ends with its own line
// break, so paragraphs are separated by an empty line; "*" marks bold runs.
#include "presentation/pages/shell/legal_markup.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace {
QString text(const nlohmann::json& value) { return QString::fromStdString(value.get<std::string>()); }

QList<LegalBlock> readBlocks(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const auto doc = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
  QList<LegalBlock> blocks;
  if (!doc.is_array()) return blocks;
  for (const auto& block : doc) {
    if (block.contains("bullet")) {
      blocks.append({LegalBlock::Kind::Bullet, {text(block["bullet"])}});
      continue;
    }
    QStringList paragraphs;
    for (const auto& p : block.value("paragraphs", nlohmann::json::array())) paragraphs << text(p);
    blocks.append({LegalBlock::Kind::Paragraphs, paragraphs});
  }
  return blocks;
}
}  // namespace

QList<LegalBlock> termsOfUseBlocks() { return readBlocks(QStringLiteral(":/legal/terms_of_use.json")); }
QList<LegalBlock> privacyNoticeBlocks() { return readBlocks(QStringLiteral(":/legal/privacy_notice.json")); }
