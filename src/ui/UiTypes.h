#pragma once
// Moved: include "presentation/shell/UiTypes.h" instead.
#include "presentation/shell/UiTypes.h"
