// The file chooser of the picture pages (logo, banner, item photo): it opens where the user
// keeps pictures, and next time in the folder the last one came from.
#pragma once

#include <QString>
#include <QVariantMap>

class UserPreferencesRepositoryImpl;

namespace picture_chooser {

// The patterns of the pictures the pages take.
QStringList patterns();

// The folder the chooser opens in: the one the last picture came from while it is still a
// folder, else the user's pictures folder when there is one, else the home folder.
QString startFolder(const UserPreferencesRepositoryImpl& prefs);

// The file selector's "openFile" arguments: `title`, the picture patterns and startFolder().
QVariantMap openArguments(const UserPreferencesRepositoryImpl& prefs, const QString& title);

// Keeps the folder of `chosenFile` for the next choice.
void remember(UserPreferencesRepositoryImpl& prefs, const QString& chosenFile);

}  // namespace picture_chooser
