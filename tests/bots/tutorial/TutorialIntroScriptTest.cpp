#include "bots/tutorial/TutorialIntroScript.h"

#include <gtest/gtest.h>

namespace {

int Firings(IntroTimeLimit& limit, const std::vector<float>& frames) {
    int fired = 0;
    for (const float frame : frames) fired += limit.Tick(frame);
    return fired;
}

} // namespace

TEST(IntroTimeLimit, FiresOnceWhenTheTimeRunsOut) {
    IntroTimeLimit limit;
    limit.Arm(1);
    EXPECT_EQ(Firings(limit, {0.5f, 0.5f}), 0) << "exactly the limit is still inside it";
    EXPECT_EQ(Firings(limit, {0.1f, 5, 5}), 1);
    EXPECT_FALSE(limit.Armed());
}

// The end of a finished lesson takes a few seconds; a limit that ran out meanwhile must not end it a second time.
TEST(IntroTimeLimit, StaysQuietOnceDisarmed) {
    IntroTimeLimit limit;
    limit.Arm(3);
    EXPECT_EQ(Firings(limit, {2.9f}), 0);
    limit.Disarm();
    EXPECT_EQ(Firings(limit, {2.5f, 2.5f}), 0);
}

TEST(IntroTimeLimit, NeverFiresBeforeItIsArmed) {
    IntroTimeLimit limit;
    EXPECT_EQ(Firings(limit, {100}), 0);
}

TEST(TutorialIntroScript, ArrivalIsWithinOneUnit) {
    EXPECT_TRUE(TutorialIntroScript::CheckArrival({0, 0, 0}, {0.99f, 0, 0}));
    EXPECT_FALSE(TutorialIntroScript::CheckArrival({0, 0, 0}, {1, 0, 0}));
}
