#pragma once
// Moved: include "presentation/shell/ClanBadge.h" instead.
#include "presentation/shell/ClanBadge.h"
