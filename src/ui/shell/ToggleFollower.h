#pragma once
// Moved: include "presentation/shell/ToggleFollower.h" instead.
#include "presentation/shell/ToggleFollower.h"
