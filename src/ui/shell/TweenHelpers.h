#pragma once
// Moved: include "presentation/shell/TweenHelpers.h" instead.
#include "presentation/shell/TweenHelpers.h"
