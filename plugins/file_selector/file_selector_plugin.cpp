// Choosing a file on the channel "restaurant/file_selector".
//
//   openFile {title?, filters?: ["*.png", ...], initialDirectory?} -> the chosen file's path,
//                                                                     or null when cancelled
// Errors: "invalid_args" (a mistyped argument).
//
// The dialog is opened window-modal with open() over the registrar's view and answers from its
// signals: no exec(), no nested event loop. A pattern holding blanks, brackets or ";" is
// dropped rather than allowed to change the dialog's filter.
#include "plugins/native_plugins.h"

#include "common/plugin_support.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace {

using plugin_support::argumentsOf;
using plugin_support::invalidArguments;

std::optional<QStringList> patternsFrom(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringList();
  if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
    return std::nullopt;
  static const QRegularExpression unsafe(QStringLiteral("[\\s();]"));
  QStringList patterns;
  for (const QVariant& v : value.toList()) {
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    const QString p = v.toString().trimmed();
    if (p.isEmpty() || p.contains(unsafe)) continue;
    patterns << p;
  }
  return patterns;
}

void openFile(QWidget* parent, const QVariantMap& args, std::shared_ptr<engine::MethodResult> result) {
  const auto title = plugin_support::textArgument(args, QStringLiteral("title"));
  const auto directory = plugin_support::textArgument(args, QStringLiteral("initialDirectory"));
  const auto patterns = patternsFrom(args.value(QStringLiteral("filters")));
  if (!title || !directory || !patterns) {
    invalidArguments(*result, QStringLiteral("argumentos no válidos para abrir un archivo"));
    return;
  }

  auto* dialog = new QFileDialog(parent, title->isEmpty() ? QStringLiteral("Seleccionar archivo") : *title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  if (!directory->isEmpty() && QFileInfo(*directory).isDir()) dialog->setDirectory(*directory);
  if (!patterns->isEmpty())
    dialog->setNameFilter(QStringLiteral("Archivos (%1)").arg(patterns->join(QLatin1Char(' '))));

  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, result](int code) {
    const QStringList files = dialog->selectedFiles();
    if (code == QDialog::Accepted && !files.isEmpty())
      result->success(QDir::toNativeSeparators(files.first()));
    else
      result->success(QVariant());
  });
  // Closed some other way (its parent went away): counts as cancelled.
  QObject::connect(dialog, &QObject::destroyed, [result] { result->success(QVariant()); });
  dialog->open();
}

}  // namespace

extern "C" void FileSelectorPluginRegister(EnginePluginRegistrarRef registrar) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  // The registrar goes with its engine; the view is watched instead.
  const QPointer<QWidget> view = r->view();
  plugin_support::installHandler(
      registrar, "restaurant/file_selector",
      [view](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
        if (call.method == QLatin1String("openFile"))
          openFile(view, argumentsOf(call), std::move(result));
        else
          result->notImplemented();
      });
}
