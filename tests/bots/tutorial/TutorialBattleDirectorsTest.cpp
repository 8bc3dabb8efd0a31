#include "bots/tutorial/TutorialBattleDirectors.h"

#include "app/App.h"
#include "bots/BotController.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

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

namespace {

Ref<PlayerController> AddIdleBot(Team team) {
    const Ref<PlayerController> bot = MatchManager::Instance()->AddBot(team);
    bot->GetComponent<BotController>()->SetLock(true);
    StepFrames(2);
    bot->Deploy();
    bot->FinishSafeSpawn();
    return bot;
}

} // namespace

// Held at its last seconds while team B leads, a deathmatch that counted no deaths could never end.
TEST(TutorialBattleRules, DeathsScoreOnceEachWhileTheClockIsHeld) {
    ASSERT_TRUE(StartWithoutBackend());
    MatchManager& matches = *MatchManager::Instance();
    App::PlaySingleplayerMatch(matches.GetMap(0), GameMode::TeamDeathMatch,
                               {.dontFillMatchWithBots = true, .skipCountDown = true});
    ASSERT_TRUE(StepUntil(MatchManager::MatchRunning, 30));
    GameModeController& mode = *matches.GetObjective();
    const Ref<PlayerController> ally = AddIdleBot(Team::A), enemy = AddIdleBot(Team::B);
    ScoreDeathsWhileFrozen(&mode);
    mode.SetScoreTeamB(3);

    mode.SetFreezeTime(true);
    enemy->GetHealth()->Kill();
    EXPECT_EQ(std::pair(mode.ScoreTeamA(), mode.ScoreTeamB()), std::pair(1.0f, 3.0f));

    mode.SetFreezeTime(false);
    ally->GetHealth()->Kill();
    EXPECT_EQ(std::pair(mode.ScoreTeamA(), mode.ScoreTeamB()), std::pair(1.0f, 4.0f));
}
