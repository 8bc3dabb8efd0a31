#pragma once
// Moved: include "core/AnimationEvents.h" instead.
#include "core/AnimationEvents.h"
