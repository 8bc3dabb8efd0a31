#include "player/controller/InputPace.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

namespace {

constexpr float Step = Engine::Time::PhysicsStepLength;

/// Offers `count` inputs of consecutive ticks, from `firstTick`, at `seconds`; gives how many were admitted.
int Offer(InputPace& pace, int32_t firstTick, int count, float seconds) {
    int admitted = 0;
    for (int32_t tick = firstTick; tick < firstTick + count; ++tick) admitted += pace.Admit(tick, seconds) ? 1 : 0;
    return admitted;
}

} // namespace

TEST(InputPace, AnHonestClientOnABadLinkLosesNothing) {
    InputPace pace;
    int32_t tick = 1;
    float now = 100;
    // Five inputs every 0.1 s, each batch up to 20 ms early or late, and now and then three held up by a resend.
    for (int batch = 0; batch < 400; ++batch) {
        const bool resent = batch % 50 == 10;
        const float jitter = (batch % 3 - 1) * 0.02f;
        if (batch % 50 >= 10 && batch % 50 < 14 && !resent) continue;
        const int count = resent ? 20 : 5;
        EXPECT_EQ(Offer(pace, tick, count, now + batch * 0.1f + jitter + (resent ? 0.3f : 0)), count) << batch;
        tick += count;
    }
    EXPECT_EQ(pace.Refused(), 0);
}

TEST(InputPace, TwentyInputsEveryStepAreOneAStepAfterTheJitter) {
    InputPace pace;
    int32_t next = 1000;
    int admitted = 0;
    // Numbered on from the last input that the server took, as a client that reads its states would.
    for (int step = 0; step < 50; ++step) {
        const int now = Offer(pace, next, 20, 10.01f + step * Step);
        admitted += now;
        next += now;
    }
    EXPECT_EQ(admitted, InputPace::JitterSteps + 49);
}

TEST(InputPace, KeepsTicksToTheServersClock) {
    struct Case {
        const char* what;
        /// Seconds after the first input, the tick's distance from the first's, and the count of ticks from there.
        float seconds;
        int ticksAhead, count;
        int admitted;
    };
    constexpr int Lead = InputPace::LeadSteps;
    const Case cases[] = {
        {"a silence banks no more than the jitter", 10, 1, 60, InputPace::JitterSteps},
        {"a tick as far ahead as the lead", 1, 50 + Lead, 1, 1},
        {"a tick one step further ahead", 1, 51 + Lead, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        InputPace pace;
        ASSERT_TRUE(pace.Admit(1000, 10.01f));
        EXPECT_EQ(Offer(pace, 1000 + test.ticksAhead, test.count, 10.01f + test.seconds), test.admitted);
    }
}
