// Picking one picture from the files, through the file-selection plugin.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class UserPreferencesRepositoryImpl;

namespace menus {

// Asks for one image file (the chooser opening where `prefs` says, which then keeps the
// chosen file's folder) and gives its path, or nothing when the user cancelled. A picture
// larger than maxWidth x maxHeight is scaled down to fit (proportions kept) and written into
// `folder` within 1 MB: a JPEG at `quality` (0 to 100) or less, a PNG fully compressed (as a
// JPEG when that is still larger); one that fits is given as it is. Throws
// async::PlatformError for the plugin's own error reports and std::runtime_error when the
// chosen file is not a picture that can be read.
QCoro::Task<std::optional<QString>> pickImage(UserPreferencesRepositoryImpl& prefs, int maxWidth, int maxHeight, int quality, QString folder);

}  // namespace menus
