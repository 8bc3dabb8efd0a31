#pragma once
#include "engine/routines/Routine.h"

namespace Utils {

/// Real seconds. Unlike `RealSeconds`, it does not suspend for a length of zero.
Routine WaitForSecondsNoTimeScale(float seconds);
/// Whole physics steps, until `seconds` have passed or `breakCheck` answers true.
Routine WaitForSecondsFixed(float seconds, std::function<bool()> breakCheck = nullptr);

} // namespace Utils
