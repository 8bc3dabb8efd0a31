#include "bots/tutorial/TutorialBattleDirectors.h"

#include "app/App.h"
#include "bots/BotController.h"
#include "engine/net/NetworkIdentity.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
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

/// An offline team deathmatch under way, with an idle bot on each side.
class TutorialDeathmatch : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartWithoutBackend());
        MatchManager& matches = *MatchManager::Instance();
        App::PlaySingleplayerMatch(matches.GetMap(0), GameMode::TeamDeathMatch,
                                   {.dontFillMatchWithBots = true, .skipCountDown = true});
        ASSERT_TRUE(StepUntil(MatchManager::MatchRunning, 30));
        mode = matches.GetObjective();
        ally = AddIdleBot(Team::A);
        enemy = AddIdleBot(Team::B);
    }

    Ref<GameModeController> mode;
    Ref<PlayerController> ally, enemy;
};

} // namespace

// Held at its last seconds while team B leads, a deathmatch that counted no deaths could never end.
TEST_F(TutorialDeathmatch, DeathsScoreOnceEachWhileTheClockIsHeld) {
    ScoreDeathsWhileFrozen(mode.Get());
    mode->SetScoreTeamB(3);

    mode->SetFreezeTime(true);
    enemy->GetHealth()->Kill();
    EXPECT_EQ(std::pair(mode->ScoreTeamA(), mode->ScoreTeamB()), std::pair(1.0f, 3.0f));

    mode->SetFreezeTime(false);
    ally->GetHealth()->Kill();
    EXPECT_EQ(std::pair(mode->ScoreTeamA(), mode->ScoreTeamB()), std::pair(1.0f, 4.0f));
}

// The first battle holds team B at the target minus 30, which a deathmatch to 30 makes 0: the score that the player
// reads and the kill feed must tell the same story, and so must the enemies' kills and the allies' deaths on the
// scoreboard.
TEST_F(TutorialDeathmatch, ADeathThatTeamBsHeldScoreLeavesOutIsNoKill) {
    std::vector<Ref<PlayerController>> feed;
    const auto listening = Health::KillReported.Add([&](Ref<PlayerController>, Ref<PlayerController> killed, Team,
                                                        UniqueId, Ref<PlayerController>) { feed.push_back(killed); });
    const auto shoot = [](const Ref<PlayerController>& killer, const Ref<PlayerController>& victim) {
        victim->GetHealth()->TakeDamage(10000, killer->GetComponent<Engine::NetworkIdentity>(), {}, false);
        StepFrames(1);
    };
    HoldTeamBShort(*mode, mode->TargetScore());
    ASSERT_EQ(mode->ScoreTeamB(), 0);

    shoot(enemy, ally);
    EXPECT_EQ(mode->ScoreTeamB(), 0);
    EXPECT_TRUE(feed.empty());
    EXPECT_EQ(enemy->UserProfile()->kills, 0);
    EXPECT_EQ(ally->UserProfile()->deaths, 0);

    // Team A's kills count and are shown as ever.
    shoot(ally, enemy);
    EXPECT_EQ(mode->ScoreTeamA(), 1);
    EXPECT_EQ(feed, std::vector{enemy});
    EXPECT_EQ(ally->UserProfile()->kills, 1);
    EXPECT_EQ(enemy->UserProfile()->deaths, 1);

    // With room under its ceiling, team B's next kill counts up to it, and is shown.
    const Ref<PlayerController> another = AddIdleBot(Team::A);
    HoldTeamBShort(*mode, mode->TargetScore() - 1);
    shoot(enemy, another);
    EXPECT_EQ(mode->ScoreTeamB(), 1);
    EXPECT_EQ(feed, (std::vector{enemy, another}));
    EXPECT_EQ(enemy->UserProfile()->kills, 1);
    EXPECT_EQ(another->UserProfile()->deaths, 1);
    Health::KillReported.Remove(listening);
}
