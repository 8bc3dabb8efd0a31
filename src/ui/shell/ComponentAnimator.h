#pragma once
// Moved: include "presentation/shell/ComponentAnimator.h" instead.
#include "presentation/shell/ComponentAnimator.h"
