#include "engine/scene/Time.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/FrameLoop.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Time, RealTimeStillTellsOneStepFromTheNextAfterWeeksOfRunning) {
    // A match server or back end that has been up for five weeks.
    clocks.realOffset = 3e6;
    const auto before = Time::RealNow();
    FrameLoop::Step(Time::PhysicsStepLength);
    EXPECT_NEAR(Time::RealNow() - before, Time::PhysicsStepLength, 1e-6);
}
