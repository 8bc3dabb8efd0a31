#include "bots/tutorial/TutorialBattleDirectors.h"

#include <gtest/gtest.h>

using namespace TutorialBattleRules;

TEST(TutorialBattleRules, TheClockStandsStillOnlyInTheLastSecondsWhileTeamBLeads) {
    struct Case {
        Team winning;
        float remaining;
        bool frozen;
    };
    for (const Case& c : {Case{Team::B, 2, true}, Case{Team::B, 0.5f, true}, Case{Team::B, 2.1f, false},
                          Case{Team::B, 200, false}, Case{Team::A, 1, false}, Case{Team::None, 1, false}})
        EXPECT_EQ(FreezeClock(c.winning, c.remaining), c.frozen)
            << EnumName(c.winning) << " leads with " << c.remaining << " s left";
}

TEST(TutorialBattleRules, TeamBStopsShortOfTheTarget) {
    EXPECT_EQ(CapScoreB(95, 100, 30), 70);
    EXPECT_EQ(CapScoreB(40, 100, 30), 40);
    EXPECT_EQ(CapScoreB(99, 100, 2), 98);
}

TEST(TutorialBattleRules, TheScoreFactorIsOneUntilTheTeamHasScored) {
    EXPECT_EQ(ScoreFactor(0, 30), 1);
    EXPECT_FLOAT_EQ(ScoreFactor(40, 30), 0.75f);
}
