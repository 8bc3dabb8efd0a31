#pragma once
// Moved: include "presentation/shell/WindowBackgroundBase.h" instead.
#include "presentation/shell/WindowBackgroundBase.h"
