// The named routes: each of the 31 names builds its page, handing the pages that read or
// write a setting the preferences store they were given.
#pragma once

#include "presentation/framework/navigator.h"

class UserPreferencesRepositoryImpl;

RouteTable getRutas(UserPreferencesRepositoryImpl& prefs);
