#pragma once
// Moved: include "presentation/shell/UiKit.h" instead.
#include "presentation/shell/UiKit.h"
