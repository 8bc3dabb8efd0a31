#pragma once
// Moved: include "presentation/shell/MenuControls.h" instead.
#include "presentation/shell/MenuControls.h"
