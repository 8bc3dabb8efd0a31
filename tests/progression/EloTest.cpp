/*
 * Checks the rating changes after a match. The regular calculation writes a trophy delta into each
 * player from the two teams' averages and the configured multipliers; the other one writes the
 * hidden rating's delta. Players are passed by pointer and hold the results, so each check reads
 * them from the players.
 */
#include "base/JsonMapping.h"
#include "progression/EloManager.h"
#include "support/EngineTest.h"

namespace {

Ref<EloManager> WithMultipliers(const std::string& winning, const std::string& losing) {
    const Ref<EloManager> elo = Spawn<EloManager>();
    ReadJson(Json::Object(
                 {{"winningTeamMultipliers", Json::Parse(winning)}, {"losingTeamMultipliers", Json::Parse(losing)}}),
             *elo);
    return elo;
}

TEST(Elo, TrophiesFollowTheTeamsAverages) {
    struct Case {
        RatedPlayer winner, loser;
        int gain, loss;
    };
    const Case cases[] = {
        {{1000, 1000}, {1000, 1000}, 30, -30},    {{1000, 1000}, {1200, 1200}, 46, -46},
        {{2000, 2000}, {1000, 1000}, 1, -1},      {{1000, 1000}, {2000, 2000}, 47, -47},
        {{800, 800}, {800, 1000}, 30, -24},       {{800, 800}, {800, 0}, 30, -30},
        {{0, 1000, true}, {1000, 1000}, 30, -30}, {{20000, 20000}, {20000, 20000}, 30, -30},
    };
    const Ref<EloManager> elo = WithMultipliers("[]", "[]");
    // Copied, since the calculation writes into the players.
    for (Case test : cases) {
        elo->CalculateAndApplyRegularEloDelta({&test.winner}, {&test.loser});
        EXPECT_EQ(std::pair(test.winner.trophyDelta, test.loser.trophyDelta), std::pair(test.gain, test.loss));
    }
}

TEST(Elo, MultipliersComeAfterTheClampAndTheLastServesALongerTeam) {
    RatedPlayer first{1000}, second{1000}, third{1000}, loser{2000};
    const Ref<EloManager> elo = WithMultipliers("[2, 0.5]", "[0.5]");
    // Without an opposing team there is nothing to compare with, so the delta is zero.
    elo->CalculateAndApplyRegularEloDelta({&first}, {});
    EXPECT_EQ(first.trophyDelta, 0);
    // The plain delta for 1000 against 2000 is 47. Doubled it is 94, beyond what the table above
    // ever gives; halved it is 23.5, which rounds away from zero to 24 and −24. The third winner
    // takes the second multiplier.
    elo->CalculateAndApplyRegularEloDelta({&first, &second, &third}, {&loser});
    EXPECT_EQ(std::tuple(first.trophyDelta, second.trophyDelta, third.trophyDelta, loser.trophyDelta),
              std::tuple(94, 24, 24, -24));
}

TEST(Elo, HiddenRatingsAddUpToZero) {
    RatedPlayer high{0, 1200}, low{0, 900}, bot{0, 1000, true};
    const Ref<EloManager> elo = Spawn<EloManager>();
    elo->CalculateAndApplyTrueEloDelta({&high}, {&low, &bot});
    EXPECT_GT(high.trueEloDelta, 1);
    // The bot moves by less than one point, so the low player carries nearly all of what the high
    // one gains.
    EXPECT_LT(std::abs(bot.trueEloDelta), 1);
    EXPECT_NEAR(high.trueEloDelta + low.trueEloDelta + bot.trueEloDelta, 0, 1e-5);

    high.trueElo = low.trueElo;
    elo->CalculateAndApplyTrueEloDelta({&high}, {&low});
    EXPECT_EQ(high.trueEloDelta, 0);
}

} // namespace
