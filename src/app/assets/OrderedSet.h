#pragma once
// Moved: include "core/assets/OrderedSet.h" instead.
#include "core/assets/OrderedSet.h"
