/*
 * Plays offline matches in team deathmatch, domination, conquest and capture the flag, and checks
 * how scores, rewards and endings come about. Each test first calls the fixture's Start, which
 * runs the match and collects its results, then places locked bots, sets scores or clocks
 * directly, and steps the engine so that the mode can react. Nothing moves on between steps, so
 * what a test reads depends on how many frames or seconds it has stepped before.
 */
#include "bots/BotController.h"
#include "data/user/PrivateProfile.h"
#include "engine/render/Cloth.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/modes/CaptureTheFlag.h"
#include "match/modes/ConquestController.h"
#include "match/modes/DominationController.h"
#include "match/modes/FlagObjective.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

#include <gtest/gtest.h>

namespace {

/// An offline match on the first map, with bots that stand where they are put.
class GameModes : public testing::Test {
protected:
    using Player = Ref<PlayerController>;

    // Controller must be the class that the mode really creates, as the cast result is
    // dereferenced at once. The checks are EXPECT because gtest's ASSERT needs a function
    // returning void, so a failed start still runs on into the lines below.
    template <class Controller = GameModeController> Controller& Start(GameMode mode) {
        EXPECT_TRUE(StartWithoutBackend());
        MatchManager& matches = *MatchManager::Instance();
        App::PlaySingleplayerMatch(matches.GetMap(0), mode, {.dontFillMatchWithBots = true, .skipCountDown = true});
        EXPECT_TRUE(StepUntil(MatchManager::MatchRunning, 30));
        matches.AfterMatchEnded.Add([this](const MatchEndInfoMessage& result) { results.push_back(result); });
        return *matches.GetObjective().As<Controller>();
    }

    // The lock comes before deployment, so the bot does not walk off by itself. Without a place it
    // stays where deployment put it.
    static Player AddIdleBot(Team team, std::optional<Vector3> place = {}) {
        const Player bot = MatchManager::Instance()->AddBot(team);
        bot->GetComponent<BotController>()->SetLock(true);
        StepFrames(2);
        bot->Deploy();
        bot->FinishSafeSpawn();
        if (place) Put(bot, *place);
        return bot;
    }

    static void Put(Player player, Vector3 place) { player->ForceState({.Position = place}); }
    // Callers pass x as -2, 0 or 2, which puts up to three bots in a row, two units apart, inside
    // the same area.
    static Vector3 FloorOf(const AreaModeController& area, float x) {
        return area.GetObject().Position() + Vector3(x, 0.2f, 2);
    }

    // Filled by the handler that Start adds, one entry for each end reported, so a size of 1 also
    // proves that the match did not end twice.
    std::vector<MatchEndInfoMessage> results;
};

TEST_F(GameModes, ADeathScoresForTheEnemyAndTheTargetEndsTheMatch) {
    GameModeController& mode = Start(GameMode::TeamDeathMatch);
    const Player ally = AddIdleBot(Team::A), enemy = AddIdleBot(Team::B);
    ally->UserProfile()->score = 500;
    ally->GetHealth()->Kill();
    EXPECT_EQ(std::pair(mode.ScoreTeamA(), mode.ScoreTeamB()), std::pair(0.0f, 1.0f));

    const User::PrivateProfile& user = *App::PrivateUser();
    // Copied before the match ends: user refers to the live profile, which the payout changes.
    const int coins = user.SoftCurrency(), wins = user.BattleStats().wins, played = user.BattleStats().Matches();
    // Half a point short, so one kill worth 1 carries the score to half a point above the target.
    // The result must still report the target itself.
    mode.SetScoreTeamA(static_cast<float>(mode.TargetScore()) - 0.5f);
    enemy->GetHealth()->Kill();
    StepFrames(5);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].victoriousTeam, Team::A);
    EXPECT_EQ(results[0].victoriousTeamScore, mode.TargetScore());
    EXPECT_EQ(results[0].ranking.front().userId, ally->UserProfile()->UserId());
    EXPECT_EQ(results[0].ranking.back().userId, enemy->UserProfile()->UserId());
    EXPECT_GT(results[0].matchEndPlayerInfo.receivedVictorySoft, 0);
    EXPECT_EQ(user.SoftCurrency(), coins + results[0].matchEndPlayerInfo.receivedVictorySoft);
    // As the back end pays a match on the device: it counts as played, but not as a win.
    EXPECT_EQ(std::pair(user.BattleStats().wins, user.BattleStats().Matches()), std::pair(wins, played + 1));
}

// The device counts its own match as the back end counts the report: not one that ends sooner after the last than a
// match can take, however it was won.
TEST_F(GameModes, AMatchOnTheDeviceTooSoonAfterTheLastCountsForNothing) {
    GameModeController& mode = Start(GameMode::TeamDeathMatch);
    User::PrivateProfile& user = *App::PrivateUser();
    // The last counted match used the time banked, a moment ago.
    user.MatchesOnDevice() = {.day = App::UtcNow().Date(), .counted = 5, .banked = 0, .bankedAt = App::UtcNow()};
    const int coins = user.SoftCurrency(), played = user.BattleStats().Matches();
    mode.WinTeamA();
    StepFrames(5);

    ASSERT_EQ(results.size(), 1u);
    // The match is won, so the missing coins below come from the time rule and not from a defeat.
    EXPECT_TRUE(results[0].matchEndPlayerInfo.winner);
    EXPECT_EQ(results[0].matchEndPlayerInfo.receivedVictorySoft, 0);
    EXPECT_EQ(std::pair(user.SoftCurrency(), user.BattleStats().Matches()), std::pair(coins, played));
    EXPECT_EQ(user.MatchesOnDevice().counted, 5);
}

TEST_F(GameModes, OvertimeEndsWhenTheWholeScoresDiffer) {
    GameModeController& mode = Start(GameMode::TeamDeathMatch);
    // Both scores are 10 in whole points, so the clock runs out on a tie although A is ahead by
    // half a point.
    mode.SetScoreTeamA(10.7f);
    mode.SetScoreTeamB(10.2f);
    mode.OverrideMatchTime(0.1f);
    StepSeconds(1);
    EXPECT_TRUE(mode.IsOverTime());
    EXPECT_TRUE(results.empty());

    // Now 11 against 10 in whole points, which decides the match without another kill.
    mode.SetScoreTeamB(11.1f);
    StepFrames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].victoriousTeam, Team::B);
    EXPECT_FALSE(results[0].matchEndPlayerInfo.winner);
}

TEST_F(GameModes, NothingEndsAMatchAgainAfterATie) {
    GameModeController& mode = Start(GameMode::TeamDeathMatch);
    const User::BattleStatsProfile& stats = App::PrivateUser()->BattleStats();
    // The sum of wins and losses must stay the same: a tie adds to neither, and the late WinTeamA
    // would raise it by one if it still counted.
    const int decided = stats.wins + stats.losses;
    int ends = 0;
    mode.MatchEnded.Add([&ends] { ++ends; });
    mode.SetMatchTime(1);
    StepSeconds(2.5);
    mode.WinTeamA();
    StepSeconds(1);

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(results.at(0).victoriousTeam, Team::None);
    EXPECT_EQ(stats.wins + stats.losses, decided);
}

TEST_F(GameModes, DominationScoresByTheShareOfThoseInside) {
    auto& mode = Start<DominationController>(GameMode::Domination);
    const Player first = AddIdleBot(Team::A, FloorOf(mode, -2));
    // Measures the gain and not the total, and moves the match on by a second with each call, so
    // the bots inside at that moment decide the value.
    const auto gainInASecond = [&mode] {
        const float before = mode.ScoreTeamA();
        StepSeconds(1);
        return mode.ScoreTeamA() - before;
    };
    const float alone = gainInASecond();
    EXPECT_GT(first->UserProfile()->score, 0);

    AddIdleBot(Team::B, FloorOf(mode, 0));
    EXPECT_EQ(gainInASecond(), 0);
    AddIdleBot(Team::A, FloorOf(mode, 2));
    // Two of the three inside are A's, so A gains 2/3 of what one bot gains alone, within 5%. At
    // one against one the gain was 0, not half.
    EXPECT_NEAR(gainInASecond(), alone * 2 / 3, alone / 20);
    // One of B less two of A, over three inside: (1 - 2) / 3. A negative weight leans to A.
    EXPECT_FLOAT_EQ(mode.DominationWeight(), -1.0f / 3);
    EXPECT_EQ(mode.ScoreTeamB(), 0);
}

TEST_F(GameModes, ConquestIsWonOnlyOnceTheTrailingTeamLosesTheArea) {
    auto& mode = Start<ConquestController>(GameMode::Conquest);
    const Player owner = AddIdleBot(Team::B, FloorOf(mode, 0));
    ASSERT_TRUE(StepUntil([&] { return mode.ConqueredByTeam() == Team::B; }, mode.ConquestTime() + 0.5));
    EXPECT_EQ(owner->UserProfile()->score, 100);

    // The area stays B's after its owner has left, so B goes on scoring about a point a second and
    // A's win is held back.
    Put(owner, MatchManager::Instance()->SpawnPointsTeamB().front().spawnTransform->Position());
    mode.WinTeamA();
    StepSeconds(2);
    EXPECT_NEAR(mode.ScoreTeamB(), 2, 0.1);
    EXPECT_TRUE(results.empty());

    const Player attacker = AddIdleBot(Team::A, FloorOf(mode, -2));
    AddIdleBot(Team::A, FloorOf(mode, 2));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, mode.ConquestTime() / 2 + 0.5));
    // The match ends as soon as the area is neutral; A need not conquer it first.
    EXPECT_EQ(mode.ConqueredByTeam(), Team::None);
    EXPECT_EQ(attacker->UserProfile()->score, 50);
    EXPECT_EQ(results[0].victoriousTeam, Team::A);
}

TEST_F(GameModes, AFlagIsCapturedOnlyWhileTheOwnIsAtHome) {
    auto& mode = Start<CaptureTheFlag>(GameMode::CaptureTheFlag);
    const FlagObjective &ours = *mode.FlagA(), &theirs = *mode.FlagB();
    // The four frames let the flags notice who has arrived before the next player moves.
    const auto moveTo = [](Player player, Vector3 place) {
        Put(player, place);
        StepFrames(4);
    };
    const Player runner = AddIdleBot(Team::A), guard = AddIdleBot(Team::A), thief = AddIdleBot(Team::B);
    const Vector3 elsewhere = runner->GetObject().Position();

    moveTo(thief, ours.SpawnPosition());
    moveTo(runner, theirs.SpawnPosition());
    moveTo(thief, elsewhere);
    moveTo(runner, ours.SpawnPosition());
    // Each team holds the other's flag, so the runner stands at home and still scores nothing.
    EXPECT_TRUE(mode.IsHolder(*runner) && mode.IsHolder(*thief));
    EXPECT_EQ(mode.ScoreTeamA(), 0);

    // No frame is stepped before the cloth is read, so the drop itself must have laid it out.
    thief->GetHealth()->Kill();
    // Its cloth is laid out at rest where it fell, at its full size, rather than swinging in from its carrier's back.
    const Ref<Engine::Cloth> cloth = ours.GetComponentInChildren<Engine::Cloth>();
    ASSERT_TRUE(cloth);
    EXPECT_TRUE((cloth->Point(cloth->Columns() - 1, 0) - cloth->Point(0, 0)).IsNear({0.66f, 0, 0}));
    EXPECT_TRUE(cloth->Point(0, 0).IsNear(ours.GetObject().Position() + Vector3(0.03f, 2.44f, 0)));
    StepFrames(4);
    EXPECT_FALSE(ours.InSpawn() || ours.Captured());
    // The guard's touch sends the flag home, and the runner, still waiting there, captures in the
    // same few frames.
    moveTo(guard, ours.GetObject().Position());
    EXPECT_EQ(mode.ScoreTeamA(), 1);
    EXPECT_TRUE(ours.InSpawn() && theirs.InSpawn());
    EXPECT_EQ(guard->UserProfile()->score, 100);
    EXPECT_EQ(runner->UserProfile()->score, 250);

    // A carrier who vanishes leaves the flag behind.
    moveTo(runner, theirs.SpawnPosition());
    const Vector3 halfway = MatchManager::Instance()->SpawnPointsTeamB().back().spawnTransform->Position();
    moveTo(runner, halfway);
    // Removed without a death, unlike the thief above.
    Engine::Destroy(runner->GetObject());
    StepFrames(4);
    EXPECT_FALSE(theirs.Captured());
    EXPECT_LT(Vector3::Distance(theirs.GetObject().Position(), halfway), 2);
}

TEST_F(GameModes, SpawnPointsAreHeldWhileATeamMateStandsOnThem) {
    Start(GameMode::TeamDeathMatch);
    MatchManager& matches = *MatchManager::Instance();
    // A reference, so isEmpty below shows the state at the time of reading.
    const std::vector<MatchSpawnPoint>& points = matches.SpawnPointsTeamA();
    StepFrames(10);
    EXPECT_FALSE(points.at(3).isEmpty);

    // The intro wants the fourth free point, and there are only three.
    matches.EnableTutorialIntroScript(true);
    // Each call holds the point it hands out, so the last free one moves from 2 to 1 to 0; with
    // none left, 0 is given again.
    for (const int expected : {2, 1, 0, 0})
        EXPECT_EQ(MatchManager::SpawnPointTeamA(), points.at(expected).spawnTransform);
    // Nobody came to stand on the three points handed out, so they are free again after these
    // frames.
    StepFrames(8);
    EXPECT_EQ(std::ranges::count(points, true, &MatchSpawnPoint::isEmpty), 3);
}

} // namespace
