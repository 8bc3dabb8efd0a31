#pragma once
// Moved: include "core/GameSettings.h" instead.
#include "core/GameSettings.h"
