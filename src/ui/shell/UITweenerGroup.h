#pragma once
// Moved: include "presentation/shell/UITweenerGroup.h" instead.
#include "presentation/shell/UITweenerGroup.h"
