#pragma once
// Moved: include "core/AppStateManager.h" instead.
#include "core/AppStateManager.h"
