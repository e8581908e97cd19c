/*
 * Turns the asterisk markup of the legal texts into word-wrapped, selectable labels. A text is cut
 * into spans by parse, toHtml joins the spans into HTML, and markupLabel puts that HTML in one
 * QLabel, which richParagraphs returns as it is and bullet sets beside a marker. Both append a
 * line break to each text before parsing it.
 */
#include "presentation/pages/shell/legal_markup.h"

#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QString toHtml(const QList<TextSpan>& spans) {
  QString html;
  for (const TextSpan& s : spans) {
    // Escaping comes before the tags are added; done afterwards it would show <b> and <br> as
    // literal text.
    QString piece = s.text.toHtmlEscaped();
    piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += s.bold ? QStringLiteral("<b>") + piece + QStringLiteral("</b>") : piece;
  }
  return html;
}

QLabel* markupLabel(const QString& html, const char* align, QWidget* parent) {
  // Our own compiled-in text, escaped piece by piece: rich text only for the bold runs.
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Both values go into one arg call, so a "%1" or "%2" inside the text is not taken for a
  // placeholder.
  label->setText(QStringLiteral("<p align=\"%1\" style=\"margin:0\">%2</p>").arg(QLatin1String(align), html));
  ui::setFont(label, {theme::type::body});
  ui::setLook(label, ui::looks::textColour(theme::palette::black));
  return label;
}

}  // namespace

QList<TextSpan> parse(const QString& text) {
  QList<TextSpan> spans;
  const QStringList pieces = text.split(QLatin1Char('*'), Qt::KeepEmptyParts);
  // "a*b*c" gives a regular, b bold, c regular; "*b" starts with an empty span, which keeps b at
  // the odd position 1.
  for (qsizetype i = 0; i < pieces.size(); ++i) spans.append(TextSpan{pieces.at(i), i % 2 == 1});
  return spans;
}

QWidget* richParagraphs(const QStringList& paragraphs) {
  QString html;
  for (const QString& p : paragraphs) html += toHtml(parse(p + QLatin1Char('\n')));
  QLabel* label = markupLabel(html, "justify", nullptr);
  label->setObjectName(QStringLiteral("legalParagraphs"));
  return label;
}

QWidget* bullet(const QString& text) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("legalBullet"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QLabel* marker = ui::label(QStringLiteral("    • "), {theme::type::body, QFont::Normal, theme::palette::black});
  marker->setParent(row);
  layout->addWidget(marker, 0, Qt::AlignTop);
  layout->addWidget(markupLabel(toHtml(parse(text + QLatin1Char('\n'))), "left", row), 1, Qt::AlignTop);
  return row;
}
