// The named routes: each of the 31 names builds its page.
#pragma once

#include "presentation/framework/navigator.h"

RouteTable getRutas();
