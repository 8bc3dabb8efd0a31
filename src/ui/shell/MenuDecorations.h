#pragma once
// Moved: include "presentation/shell/MenuDecorations.h" instead.
#include "presentation/shell/MenuDecorations.h"
