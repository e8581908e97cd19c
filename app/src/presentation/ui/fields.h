// The entry fields of the pages: the filled field with its label inside (forms), the row of an
// edit sheet (a label beside a grey field that can require a text), and the phone entry.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace ui {

// A light grey, rounded, borderless field with its label inside, above the entry, optional
// icons before and after it, and the field's error text under it.
class FilledField : public QWidget {
  Q_OBJECT
 public:
  FilledField(const QString& label, QWidget* editor, const QPixmap& leading = {}, const QPixmap& trailing = {},
              QWidget* parent = nullptr);
  QWidget* editor() const { return editor_; }
  QLabel* label() const { return label_; }
  void setError(const QString& error);  // empty hides it
  QString error() const;
  void setTrailing(QWidget* trailing);

 private:
  QWidget* editor_;
  QLabel* label_;
  QLabel* error_;
  QHBoxLayout* row_;
};

// A row of an edit sheet: "label" and a one-line field with a hint; with a required message,
// an empty text is refused with it under the field, from the first edit on and at every check.
class SheetTextField : public QWidget {
  Q_OBJECT
 public:
  SheetTextField(const QString& label, const QString& hint, const QString& requiredMessage, QLineEdit* edit = nullptr,
                 const QString& prefix = {}, QWidget* parent = nullptr);
  QLineEdit* edit() const { return edit_; }
  // Fills the field showing the text's start, so a long name reads from its beginning.
  void setText(const QString& text);
  // Checks the text now (and shows or hides the message); true when it passes.
  bool validate();
  QString errorText() const;
  bool isShowingError() const;

 private:
  QLineEdit* edit_;
  QLabel* error_;
  QString requiredMessage_;
};

// A phone entry masked as a Mexican number while typing: "0000-000000" nationally, or
// "+00 00 0000-000000" once it begins with "+". Only digits are kept.
class PhoneLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit PhoneLineEdit(QWidget* parent = nullptr);
  static QString mask(const QString& typed);
};

}  // namespace ui
