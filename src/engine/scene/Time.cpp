/*
 * Answers time queries from the shared `clocks`, which the scene code also reads and resets.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Clocks.h"

#include <algorithm>
#include <chrono>

namespace Engine {

// Initialized at compile time, so static initializers elsewhere can already use it.
constinit Clocks clocks;

namespace {
const auto programStart = std::chrono::steady_clock::now();
}

double Clocks::RealNow() const {
    // A driven clock ignores the machine's and moves only as `unscaled` or the offset changes.
    if (driven) return unscaled + realOffset;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count() + realOffset;
}

namespace Time {

float Now() {
    return static_cast<float>(clocks.Now());
}
float Delta() {
    return clocks.inPhysicsStep ? PhysicsStepLength : static_cast<float>(clocks.scaledDelta);
}
float UnscaledNow() {
    return static_cast<float>(clocks.unscaled);
}
float UnscaledDelta() {
    return static_cast<float>(clocks.unscaledDelta);
}
float PhysicsNow() {
    return static_cast<float>(clocks.physics);
}
double RealNow() {
    return clocks.RealNow();
}
int FrameCount() {
    return clocks.frame;
}
float Scale() {
    return clocks.scale;
}
void SetScale(float scale) {
    // Negative values and NaN both fail the comparison and become 0, which stops scaled time.
    clocks.scale = scale > 0 ? scale : 0;
}

} // namespace Time
} // namespace Engine
