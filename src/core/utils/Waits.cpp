/*
 * Coroutine waits on real time or on physics steps, which finish at once for a length of zero or
 * less.
 */
#include "core/utils/Waits.h"

#include "engine/scene/Time.h"

namespace Utils {

Routine WaitForSecondsNoTimeScale(float seconds) {
    if (seconds > 0) co_await RealSeconds{seconds};
}

Routine WaitForSecondsFixed(float seconds, std::function<bool()> breakCheck) {
    for (float waited = 0; waited < seconds; waited += Engine::Time::PhysicsStepLength) {
        // Asked before each step, so a true answer at the start ends it without waiting.
        if (breakCheck && breakCheck()) co_return;
        co_await PhysicsStep{};
    }
}

} // namespace Utils
