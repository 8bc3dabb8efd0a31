/*
 * Runs bots in real matches, stepping the engine until a condition holds or the time given is up.
 * The Bot tests place single bots that neither walk nor fire, then release just what the case is
 * about. The BotsPlaying tests fill the match with bots, let a controller play for the human, and
 * watch the match to its end.
 */
#include "bots/BotController.h"

#include "bots/AiWaypoint.h"
#include "bots/BotDifficultyData.h"
#include "bots/BotRules.h"
#include "bots/DebugAutoPlayController.h"
#include "core/assets/AssetManager.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/items/ConsumableData.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Colliders.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

using namespace Engine;

namespace {

// A failed ASSERT leaves only this function, so a caller that must not go on has to check for it,
// as BotsPlaying does with ASSERT_NO_FATAL_FAILURE.
void StartMatch(const std::string& arena, GameMode mode, bool withBots) {
    ASSERT_TRUE(StartWithoutBackend());
    AssetSystem::AssetManager::UseLocalRepository();
    CustomMatchConfig rules;
    rules.dontFillMatchWithBots = !withBots;
    App::PlaySingleplayerMatch(Resources::Load<MapSceneData>("definitions/maps/" + arena), mode, rules);
    // The local player has to exist before it makes sense to wait for the match to run.
    ASSERT_TRUE(StepUntilReal([] { return static_cast<bool>(MatchManager::Instance()->LocalPlayer()); }));
    ASSERT_TRUE(StepUntil(MatchManager::MatchRunning, 30));
}

/// Bots placed one by one in the harbour, while the human waits at the far end.
class Bot : public testing::Test {
protected:
    void SetUp() override { StartMatch("harbour", GameMode::Conquest, false); }

    /// It stands still and holds its fire until told otherwise.
    static Ref<BotController> Add(Team team, Vector3 position, float yaw) {
        const Ref<SceneObject> place = SceneObject::Create();
        place->SetPosition(position);
        place->SetRotation(Quaternion::Euler(0, yaw, 0));
        const Ref<PlayerController> player = MatchManager::Instance()->AddBot(team, *place);
        const Ref<BotController> brain = player->GetComponent<BotController>();
        // Set before the first frames are stepped and before the bot is deployed, so that it
        // cannot act ahead of the test.
        brain->SetCanFollowPoints(false);
        brain->SetCanShoot(false);
        brain->SetLockConsumables(true);
        StepFrames(5);
        player->Deploy();
        player->FinishSafeSpawn();
        return brain;
    }
    static Ref<PlayerController> PlayerOf(Ref<BotController> brain) { return brain->GetComponent<PlayerController>(); }
    static float HealthOf(Ref<BotController> brain) { return brain->GetComponent<Health>()->CurrentHealth(); }
    // The share is of the maximum health, so 1 kills whatever health is left, and the damage is
    // credited to the attacker.
    static void Hurt(Ref<BotController> victim, Ref<BotController> attacker, float share) {
        const Ref<Health> health = victim->GetComponent<Health>();
        health->TakeDamage(health->MaxHealth() * share, attacker->GetComponent<NetworkIdentity>(), {}, false);
    }
    // Height counts too: a bot on the ground below a dock two units high has not arrived.
    static bool IsAt(Ref<BotController> brain, Vector3 place) {
        return Vector3::Distance(brain->GetObject().Position(), place) < 1;
    }
};

} // namespace

TEST_F(Bot, NoticesOnlyAnEnemyInFrontAndInPlainSightUntilItIsHurt) {
    // Yaw 180 looks towards smaller z. The enemy at z 4 is thus ahead but covered, and the one at
    // z 17 is at the bot's back.
    const auto bot = Add(Team::A, {8.6f, 0, 13}, 180);
    Add(Team::B, {8.6f, 0, 4}, 0); // behind a container
    const auto behind = Add(Team::B, {6.5f, 0, 17}, 180);
    StepSeconds(1);
    EXPECT_FALSE(bot->CurrentTarget());

    // Being hurt is enough to make the bot turn on whoever did it, though it had not seen them.
    Hurt(bot, behind, 0.1f);
    EXPECT_TRUE(StepUntil([&] { return bot->CurrentTarget() == PlayerOf(behind)->BodyCenter(); }, 4));
}

TEST_F(Bot, FiresOnlyWhenAllowedAndForgetsTheDead) {
    const auto bot = Add(Team::A, {-4, 0, 0}, 60);
    const auto enemy = Add(Team::B, {4, 0, 0}, 0);
    const float full = HealthOf(enemy);
    StepSeconds(2);
    // Holding fire does not keep a bot from choosing a target.
    EXPECT_TRUE(bot->CurrentTarget());
    bot->SetCanShoot(true);
    // The lock outweighs the permission to shoot, so the enemy's health must not change.
    bot->SetLock(true);
    StepSeconds(2);
    EXPECT_EQ(HealthOf(enemy), full);

    bot->SetLock(false);
    // The enemy still holds its own fire from Add(), so only one of the two can die.
    ASSERT_TRUE(StepUntil([&] { return !PlayerOf(enemy)->IsAlive(); }, 20));
    StepFrames(2);
    EXPECT_FALSE(bot->CurrentTarget());
}

// What a bot keeps between its lines of sight (the eye of the step, the health of what it met last) must not outlast
// the moves and deaths that change what it sees.
TEST_F(Bot, LosesATargetThatHidesOrDiesAndFindsItOnceItIsBack) {
    const auto bot = Add(Team::A, {8.6f, 0, 13}, 180);
    const auto enemy = Add(Team::B, {8.6f, 0, 9}, 0);
    const Vector3 open{8.6f, 0, 9}, behindContainer{8.6f, 0, 4};
    // The body centre is asked for anew at each step, since the enemy is moved about.
    const auto seen = [&] { return bot->CurrentTarget() == PlayerOf(enemy)->BodyCenter(); };
    const auto lost = [&] { return !bot->CurrentTarget(); };
    const auto moveEnemy = [&](Vector3 to) { PlayerOf(enemy)->GetObject().SetPosition(to); };
    ASSERT_TRUE(StepUntil(seen, 2));

    moveEnemy(behindContainer);
    EXPECT_TRUE(StepUntil(lost, 1));
    moveEnemy(open);
    EXPECT_TRUE(StepUntil(seen, 2));

    Hurt(enemy, bot, 1);
    ASSERT_FALSE(PlayerOf(enemy)->IsAlive());
    EXPECT_TRUE(StepUntil(lost, 1));
    ASSERT_TRUE(StepUntil([&] { return PlayerOf(enemy)->IsAlive(); }, 15));
    PlayerOf(enemy)->FinishSafeSpawn();
    // The test does not rely on where the enemy comes back to life, so it is put in the open
    // again.
    moveEnemy(open);
    EXPECT_TRUE(StepUntil(seen, 2));
}

TEST_F(Bot, WalksRoundCoverAndUpARampToWhereItIsSent) {
    const auto bot = Add(Team::B, {8.6f, 0, 13}, 0);
    // The dock lies two units up, so the bot arrives only if it has climbed.
    const Vector3 onTheDock{0, 2, -15};
    ASSERT_TRUE(bot->SetDestination(onTheDock));
    EXPECT_TRUE(StepUntil([&] { return IsAt(bot, onTheDock); }, 15));
    // A place that cannot be reached is refused at once, through the return value.
    EXPECT_FALSE(bot->SetDestination(Vector3{0, 0, 500}));
}

TEST_F(Bot, GivesUpAtAWallThatTheMeshLacks) {
    const auto bot = Add(Team::B, {0, 0, -3}, 0);
    // The wall is added when the match is already running, so the path from z -3 to z 4 is planned
    // as if it were not there.
    const auto wall = Spawn<BoxCollider>();
    wall->SetSize({9, 6, 1});
    bot->SetDestination(Vector3{0, 0, 4});
    ASSERT_TRUE(StepUntil([&] { return bot->StuckTimer() > 3.9f; }, 6));
    // It started at z -3, so passing -4 means it has backed away from its destination instead of
    // pushing on.
    EXPECT_TRUE(StepUntil([&] { return bot->GetObject().Position().z < -4; }, 3));
}

TEST_F(Bot, IsSentOntoAndOffTheObjectiveOfItsMode) {
    const auto bot = Add(Team::B, {9, 0, 3}, 0);
    ASSERT_EQ(bot->ImportantPoints().size(), 1u);
    // Add() had switched this off.
    bot->SetCanFollowPoints(true);
    bot->MoveOutImportantPoint();
    StepFrames(2);
    bot->MoveInImportantPoint();
    EXPECT_TRUE(StepUntil([&] { return BotRule::IsInInterestPoint(*bot); }, 5));
    bot->MoveOutImportantPoint();
    EXPECT_TRUE(StepUntil([&] { return !BotRule::IsInInterestPoint(*bot); }, 5));
}

TEST_F(Bot, UsesEachConsumableOnlyWhenTheMomentSuits) {
    const auto bot = Add(Team::A, {-2, 0, 0}, 90);
    const auto rule = bot->GetObject().AddComponent<BotConsumable>();
    // Sets the one rule up for each consumable in turn and lists those it would use now, in this
    // order and each followed by a space.
    const auto suitable = [&] {
        std::string keys;
        for (const std::string key : {"grenade", "molotov", "medkit", "sentry", "speed-boost"}) {
            rule->Setup(PlayerOf(bot), GameCatalog::Get().Consumables().At(ContentKey::IdOf("consumable/" + key)), 100);
            if (rule->ShouldUse()) keys += key + " ";
        }
        return keys;
    };
    StepSeconds(3.1);
    // With no enemy about and no harm done, only the sentry suits.
    EXPECT_EQ(suitable(), "sentry ");
    const auto enemy = Add(Team::B, {2, 0, 0}, 0);
    StepSeconds(1);
    EXPECT_EQ(suitable(), "grenade molotov sentry ");
    Hurt(bot, enemy, 0.6f);
    // The bot has 40% of its health left, but a fresh wound holds back everything except the
    // grenade, even the medkit.
    EXPECT_EQ(suitable(), "grenade ");
    StepSeconds(3.1);
    // Once the wound is over three seconds old the others return, and the medkit joins them
    // because health is still low. The speed boost suits none of these moments.
    EXPECT_EQ(suitable(), "grenade molotov medkit sentry ");
}

// ---- Whole matches, in which the auto-play stands in for the human ----

using ArenaAndMode = std::tuple<std::string, GameMode>;
class BotsPlaying : public testing::TestWithParam<ArenaAndMode> {};

TEST_P(BotsPlaying, FightScoreAndNeverStick) {
    const auto [arena, mode] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartMatch(arena, mode, true));
    const Ref<PlayerController> human = MatchManager::Instance()->LocalPlayer();
    human->GetObject().AddComponent<DebugAutoPlayController>()->SetDifficulty(
        Resources::Load<BotDifficultyData>("bots/auto-play"));
    human->SendSpawnNow(0);

    const Ref<GameModeController> match = MatchManager::Instance()->GetObjective();
    const auto brains = Scenes::FindComponents<BotController>();
    // Without this the loop below would pass with no bots to watch.
    ASSERT_EQ(brains.size(), 7u);
    // The loop has no limit of its own and relies on the mode to end the match. Each bot is looked
    // at five times per second of the match, and the first one stuck for 3.5 ends the test and
    // reports its position.
    while (match->MatchRunning()) {
        StepSeconds(0.2);
        for (const Ref<BotController> brain : brains)
            ASSERT_LT(brain->StuckTimer(), 3.5f) << brain->GetObject().Position().ToString();
    }

    int kills = 0;
    // The human's kills count as well.
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers()) kills += player->UserProfile()->kills;
    EXPECT_GT(kills, 8);
    // Either team may win, so only the sum is certain.
    EXPECT_GT(match->ScoreTeamA() + match->ScoreTeamB(), 0);
}

// Three arenas in four modes make twelve matches. The last argument names each after both, and
// GoogleTest accepts only letters, digits and underscores there, so an arena with a hyphen would
// need another name.
INSTANTIATE_TEST_SUITE_P(Everywhere, BotsPlaying,
                         testing::Combine(testing::Values("harbour", "refinery", "relay"),
                                          testing::Values(GameMode::Domination, GameMode::TeamDeathMatch,
                                                          GameMode::Conquest, GameMode::CaptureTheFlag)),
                         [](const auto& info) { return std::get<0>(info.param) + EnumName(std::get<1>(info.param)); });
