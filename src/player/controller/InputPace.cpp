/*
 * Converts server time to whole physics steps, and admits an input while the allowance earned by
 * those steps lasts and its tick is not too far ahead.
 */
#include "player/controller/InputPace.h"

#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

int64_t InputPace::StepsAt(double now) {
    return static_cast<int64_t>(std::floor(now / Time::PhysicsStepLength));
}

bool InputPace::Admit(int32_t tick, double now) {
    const int64_t step = StepsAt(now);
    if (!_started) {
        _started = true;
        _allowance = JitterSteps;
        _allowanceStep = step;
        _tickOffset = tick - step;
    }
    // With 2 left and 3 steps gone by, the allowance is 5; after 100 quiet steps it is 50. A clock
    // that goes back earns nothing.
    _allowance =
        static_cast<int>(std::min<int64_t>(JitterSteps, _allowance + std::max<int64_t>(0, step - _allowanceStep)));
    _allowanceStep = std::max(_allowanceStep, step);

    // If tick 1000 came first at step 400, the offset is 600, and at step 410 ticks up to 1160
    // pass.
    const bool ahead = tick > step + _tickOffset + LeadSteps;
    if (ahead || _allowance < 1) {
        ++_refused;
        return false;
    }
    --_allowance;
    return true;
}
