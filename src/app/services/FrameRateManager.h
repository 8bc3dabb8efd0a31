#pragma once
// Moved: include "presentation/quality/FrameRateManager.h" instead.
#include "presentation/quality/FrameRateManager.h"
