#pragma once
// Moved: include "presentation/shell/LayoutHelpers.h" instead.
#include "presentation/shell/LayoutHelpers.h"
