#pragma once
// Moved: include "core/GameMode.h" instead.
#include "core/GameMode.h"
