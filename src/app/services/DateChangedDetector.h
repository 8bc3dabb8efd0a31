#pragma once
// Moved: include "core/services/DateChangedDetector.h" instead.
#include "core/services/DateChangedDetector.h"
