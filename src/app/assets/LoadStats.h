#pragma once
// Moved: include "core/assets/LoadStats.h" instead.
#include "core/assets/LoadStats.h"
