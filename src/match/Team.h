#pragma once
// Moved: include "core/Team.h" instead.
#include "core/Team.h"
