#pragma once
// Moved: include "presentation/shell/WorldToScreenHudItem.h" instead.
#include "presentation/shell/WorldToScreenHudItem.h"
