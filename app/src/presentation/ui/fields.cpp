/*
 * Builds form inputs: a filled box with its label inside, a row of caption and field, and a phone
 * input that formats itself. The two composite fields take over the editor they are given and keep
 * an error label below it, hidden while there is no error. The caption row checks itself through
 * validate() on each user edit, and the phone input rewrites its text through mask() in the same
 * way.
 */
#include "presentation/ui/fields.h"

#include "core/config/constants.h"
#include "presentation/ui/label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

FilledField::FilledField(const QString& label, QWidget* editor, const QPixmap& leading, const QPixmap& trailing,
                         QWidget* parent)
    : QWidget(parent), editor_(editor) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(3);
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("filledBox"));
  // The selector names the box because a QLabel is a QFrame too: a rule for plain QFrame would
  // also paint the fill and corners on the labels inside.
  box->setStyleSheet(QStringLiteral("QFrame#filledBox { background: %1; border-radius: 10px; }").arg(theme::css(theme::fieldFill)));
  row_ = new QHBoxLayout(box);
  row_->setContentsMargins(12, 6, 12, 6);
  row_->setSpacing(10);
  if (!leading.isNull()) {
    auto* icon = new QLabel;
    icon->setPixmap(leading);
    row_->addWidget(icon);
  }
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  label_ = ui::label(label, {theme::type::small, QFont::Normal, theme::palette::grey700});
  label_->setObjectName(QStringLiteral("fieldLabel"));
  label_->setWordWrap(true);
  column->addWidget(label_);
  // The box becomes the editor's parent and deletes it with itself.
  editor->setParent(box);
  editor->setMinimumWidth(60);
  // A line edit gives up its own frame and background so that the box shows through, and any style
  // sheet set on it before is replaced. Other editors keep their look.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setFrame(false);
    line->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 15px; color: %1;"
                                       " padding: 2px 0; }")
                            .arg(theme::css(theme::text)));
  }
  column->addWidget(editor);
  row_->addLayout(column, 1);
  if (!trailing.isNull()) {
    auto* icon = new QLabel;
    icon->setPixmap(trailing);
    row_->addWidget(icon);
  }
  outer->addWidget(box);
  error_ = ui::label(QString(), text::error());
  error_->setObjectName(QStringLiteral("fieldError"));
  error_->setContentsMargins(12, 0, 0, 0);
  error_->hide();
  outer->addWidget(error_);
}

void FilledField::setError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
}

QString FilledField::error() const { return error_->isVisible() ? error_->text() : QString(); }

// Appends at the end of the row, after the trailing picture if there is one; a widget added
// earlier stays.
void FilledField::setTrailing(QWidget* trailing) { row_->addWidget(trailing); }

// A null `edit` is replaced by a plain QLineEdit. Either way the inner frame becomes its parent
// and deletes it, so the caller must not.
SheetTextField::SheetTextField(const QString& labelText, const QString& hint, const QString& requiredMessage,
                               QLineEdit* edit, const QString& prefix, QWidget* parent)
    : QWidget(parent), edit_(edit ? edit : new QLineEdit), requiredMessage_(requiredMessage) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  QLabel* caption = ui::label(labelText, text::strong(), Qt::AlignLeft | Qt::AlignVCenter, false, Paint::Palette);
  caption->setMinimumWidth(112);
  row->addWidget(caption);

  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("sheetFieldFrame"));
  frame->setAttribute(Qt::WA_StyledBackground);
  frame->setStyleSheet(QStringLiteral("#sheetFieldFrame { background: %1; border-radius: 8px; }"
                                      "#sheetFieldFrame QLineEdit { background: transparent; border: none; color: %2; }")
                          .arg(theme::css(theme::palette::grey125), theme::css(theme::text)));
  auto* inner = new QHBoxLayout(frame);
  inner->setContentsMargins(10, 0, 10, 0);
  inner->setSpacing(2);
  if (!prefix.isEmpty()) inner->addWidget(ui::label(prefix, text::body().in(theme::textStrong), Qt::AlignLeft | Qt::AlignVCenter, false, Paint::Palette));
  edit_->setParent(frame);
  edit_->setPlaceholderText(hint);
  edit_->setFrame(false);
  edit_->setMinimumHeight(38);
  QFont f = edit_->font();
  f.setPixelSize(14);
  edit_->setFont(f);
  QPalette p = edit_->palette();
  p.setColor(QPalette::PlaceholderText, theme::palette::grey600);
  edit_->setPalette(p);
  inner->addWidget(edit_, 1);
  row->addWidget(frame, 1);
  column->addLayout(row);

  error_ = ui::label(QString(), text::error(), Qt::AlignLeft | Qt::AlignVCenter, false, Paint::Palette);
  error_->setObjectName(QStringLiteral("fieldError"));
  // 122 is the caption's minimum width of 112 plus the row spacing of 10, which starts the error
  // under the frame while the caption is no wider than that; the three numbers change together.
  error_->setContentsMargins(122, 0, 0, 0);
  error_->hide();
  column->addWidget(error_);

  // From the first edit on, the field checks itself.
  connect(edit_, &QLineEdit::textEdited, this, [this] { validate(); });
}

// The cursor at 0 shows a long text from its beginning. Setting text from code does not emit
// textEdited, so validate() does not run and an error on show stays until the next check.
void SheetTextField::setText(const QString& text) {
  edit_->setText(text);
  edit_->setCursorPosition(0);
}

// An empty requiredMessage_ makes the field optional: it passes whatever it holds.
bool SheetTextField::validate() {
  const bool ok = requiredMessage_.isEmpty() || !edit_->text().isEmpty();
  error_->setText(ok ? QString() : requiredMessage_);
  error_->setVisible(!ok);
  return ok;
}

// isHidden reads the label's own flag, so the error can be read while the sheet itself is not on
// screen.
QString SheetTextField::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

bool SheetTextField::isShowingError() const { return !error_->isHidden(); }

PhoneLineEdit::PhoneLineEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // setText does not emit textEdited, so this handler does not call itself. Text already in the
  // masked form is left alone, which keeps the cursor where the user is typing.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    const QString masked = mask(typed);
    if (masked != typed) {
      setText(masked);
      setCursorPosition(int(masked.size()));
    }
  });
}

// A leading plus selects the international form: "+123456789012" becomes "+12 34 5678-9012", while
// "1234567890" becomes "1234-567890". Separators already typed are dropped and set anew, so
// masking a masked text changes nothing.
QString PhoneLineEdit::mask(const QString& typed) {
  const bool international = typed.trimmed().startsWith(QLatin1Char('+'));
  // isDigit also accepts the digits of other scripts; the bound of 128 keeps just 0 to 9.
  QString digits;
  for (const QChar c : typed)
    if (c.isDigit() && c.unicode() < 128) digits += c;
  // Where a separator goes before the digit at that position.
  struct Cut {
    int at;
    const char* separator;
  };
  // Positions count digits, not characters, and must rise, since the loop moves through them once.
  // cutCount has to match the length of each table.
  static const Cut national[] = {{4, "-"}};
  static const Cut world[] = {{2, " "}, {4, " "}, {8, "-"}};
  const int limit = international ? 12 : 10;
  digits.truncate(limit);
  QString out = international ? QStringLiteral("+") : QString();
  const Cut* cuts = international ? world : national;
  const int cutCount = international ? 3 : 1;
  // A separator is written when a digit follows it: "12345" gives "1234-5", and deleting the 5
  // gives "1234", with no dash left over to stop the next backspace.
  for (int i = 0, c = 0; i < digits.size(); ++i) {
    if (c < cutCount && i == cuts[c].at) {
      out += QLatin1String(cuts[c].separator);
      ++c;
    }
    out += digits[i];
  }
  return out;
}

}  // namespace ui
