/*
 * Drives heroes through an offline match and checks movement, step sensing, input handling,
 * rewinding, death and respawn, knocks and the auto-shoot volume. `Hold` simulates movement alone,
 * `OnReceiveInputs` plays the part of the network, and injected inputs need frames to run. Most
 * checks read the result from the hero's position, yaw or health. The human starts at `Open` with
 * a yaw of 90, which makes forward the positive x direction.
 */
#include "core/SynchronizedRandom.h"
#include "engine/physics/Colliders.h"
#include "match/markers/TriggerRelays.h"
#include "match/network/NetworkUserProfile.h"
#include "player/health/Health.h"
#include "player/input/HelpersControl.h"
#include "player/input/JumpTriggersManager.h"
#include "support/OfflineMatch.h"

using namespace Engine;

namespace {

constexpr float HeroSpeed = 6;

struct PlayerControls : OfflineMatch {
    /// Simulates one input for that long, without running any frame.
    void Hold(const UserInput& input, float seconds) {
        for (int step = 0; step < Math::RoundToInt(seconds / TestFrameSeconds); ++step) human->PerformMovement(input);
    }
    Vector3 Position() const { return human->GetObject().Position(); }
    // Height is left out, so that settling onto the ground does not count as running.
    float Speed() const { return human->Velocity().Xz().Length(); }

    static void AddBlock(Vector3 center, Vector3 size) {
        const Ref<SceneObject> block = SceneObject::Create("Block");
        block->SetPosition(center);
        block->AddComponent<BoxCollider>()->SetSize(size);
    }
};

// As an accepted input turns the hero by one degree, the yaw afterwards tells how many were
// simulated.
std::vector<UserInput> Turns(std::initializer_list<int> ticks) {
    std::vector<UserInput> inputs;
    for (const int tick : ticks) inputs.push_back({.Tick = tick, .AimDelta = {50, 0}}); // one degree each
    return inputs;
}

} // namespace

TEST(PlayerWire, InputsAndStatesKeepTheirFieldsAndSizes) {
    NetworkWriter writer;
    writer.Write(UserInput{7, {1, -1}, true, false, {3, 4}, 2, false, true});
    // Four bytes of tick, sixteen for the two vectors and one for each of the five other fields
    // make 25. The state below adds 4 + 12 + 8 + 12 + 2 = 38.
    EXPECT_EQ(writer.Size(), 25u);
    writer.Write(PlayerState{9, {1, 2, 3}, {350, 10}, {4, 5, 6}, true, false});
    EXPECT_EQ(writer.Size(), 25u + 38u);

    NetworkReader reader(writer.Bytes());
    const auto input = reader.Read<UserInput>();
    // Weapon 2 was written and 1 is expected back; the other fields here return as they went in.
    EXPECT_EQ(std::tuple(input.Tick, input.Fire, input.Knock, input.SelectedWeapon, input.Scope),
              std::tuple(7, true, false, 1, true));
    EXPECT_EQ(input.AimDelta, Vector2(3, 4));
    // The random value depends on the tick alone: this input differs in its other fields and still
    // gives the same one, so two ends can agree on it without sending it.
    EXPECT_EQ(input.Random().Value(), UserInput{.Tick = 7}.Random().Value());
    EXPECT_NE(input.Random().Value(), UserInput{.Tick = 8}.Random().Value());
    const auto state = reader.Read<PlayerState>();
    EXPECT_EQ(state.Rotation, Vector2(350, 10));
    EXPECT_EQ(state.Velocity, Vector3(4, 5, 6));
}

TEST_F(PlayerControls, RunsAtItsHerosSpeedInAnyDirectionAndStopsQuickly) {
    EXPECT_NEAR(Position().y, 0, 0.02f);
    // These sticks have lengths 1, about 1.41 and 5, yet all must give the same speed, so a longer
    // stick gains nothing.
    for (const Vector2 stick : {Vector2{0, 1}, Vector2{1, 1}, Vector2{-5, 0}}) {
        Place(*human, Open, 90);
        Hold({.InputDirection = stick}, 0.4f);
        EXPECT_NEAR(Speed(), HeroSpeed, 0.1f);
        Hold({}, 0.2f);
        EXPECT_LT(Speed(), 0.25f);
    }
}

TEST_F(PlayerControls, StepsOntoAKerbButSlidesAlongAWall) {
    // The kerb's top is at 0.3, the height expected below. The wall's near face is at 6 - 0.5 =
    // 5.5, so a stop at 5.1 leaves 0.4 for the body.
    AddBlock(Open + Vector3{4, 0.15f, 0}, {4, 0.3f, 8});
    AddBlock(Open + Vector3{6, 1, 0}, {1, 2, 12});
    Hold({.InputDirection = {0, 1}}, 1.5f);
    EXPECT_NEAR(Position().y, 0.3f, 0.02f);
    EXPECT_NEAR(Position().x, Open.x + 5.1f, 0.02f);

    // Forward is blocked by the wall and left is the positive z direction. The diagonal's share of
    // the speed along the wall is 6 × 0.71, about 4.2, hence the bound of 4.
    Hold({.InputDirection = {-1, 1}}, 0.4f);
    EXPECT_NEAR(human->Velocity().x, 0, 0.01f);
    EXPECT_GT(human->Velocity().z, 4);
}

/// Feeling ahead for a step serves the hero at the controls: another hero's volumes stay off, and so do the human's
/// once it is no longer at the controls, until it is taken over again.
TEST_F(PlayerControls, OnlyTheHeroAtTheControlsFeelsAheadForAStep) {
    const Ref<PlayerController> bot = AddDummy(Team::B, Open + Vector3{0, 0, 6});
    // One block stands before each hero. They are 3 wide and 6 apart, so neither hero can touch
    // the other's.
    for (const float side : {0.0f, 6.0f}) AddBlock(Open + Vector3{1.3f, 0.3f, side}, {0.4f, 0.6f, 3});
    const auto feels = [](const PlayerController& player) {
        const Ref<SendTriggerEnter> kneeHigh =
            player.GetObject().FindDescendant("KneeHigh")->GetComponent<SendTriggerEnter>();
        // A volume that is switched off does not count, even if it still reports a touch.
        return kneeHigh->IsActiveAndEnabled() && kneeHigh->IsTriggered();
    };
    const auto walk = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // Both get the same input in each frame, so a difference between them can only come
            // from who is at the controls.
            for (PlayerController* player : {human.Get(), bot.Get()})
                player->InjectInput(UserInput{.InputDirection = {0, 1}});
            StepFrames();
        }
    };
    Place(*bot, Open + Vector3{0, 0, 6}, 90);
    walk(6);
    EXPECT_TRUE(feels(*human));
    EXPECT_FALSE(feels(*bot));
    EXPECT_FALSE(bot->GetObject().FindDescendant("WaistHigh")->ActiveSelf());

    const auto sensing = [](const PlayerController& player) {
        return player.GetObject().FindDescendant("JumpSensing")->GetComponent<JumpTriggersManager>();
    };
    EXPECT_TRUE(sensing(*bot)->HooksIdle(Component::HasFrame));

    human->SetIsBot(true);
    walk(1);
    for (const char* volume : {"KneeHigh", "WaistHigh", "Overhead"})
        EXPECT_FALSE(human->GetObject().FindDescendant(volume)->ActiveSelf()) << volume;
    EXPECT_TRUE(sensing(*human)->HooksIdle(Component::HasFrame));

    human->SetIsBot(false);
    // Goes back to the start, so that the second walk meets the block as the first did.
    Place(*human, Open, 90);
    walk(6);
    EXPECT_TRUE(feels(*human));
    EXPECT_FALSE(feels(*bot));
}

TEST_F(PlayerControls, ThePitchStopsAtItsLimits) {
    Hold({.AimDelta = {0, 500}}, 1);
    EXPECT_NEAR(human->AimAxis()->LocalEulerAngles().x, 75, 0.01f);
    Hold({.AimDelta = {0, -500}}, 1);
    // Angles are read from 0 to 360, so 275 stands for -85: the range is 75 degrees one way and 85
    // the other.
    EXPECT_NEAR(human->AimAxis()->LocalEulerAngles().x, 275, 0.05f);
}

TEST_F(PlayerControls, TheServerSimulatesOnlyNewInputs) {
    human->OnReceiveInputs(Turns({100}));
    // Ticks 99 and 100 are old by now, while 101 and 103 are new in spite of the gap. With the
    // first input that makes three turns, from 90 to 93, and the repeated batch adds none.
    human->OnReceiveInputs(Turns({99, 100, 101, 103}));
    human->OnReceiveInputs(Turns({99, 100, 101, 103}));
    EXPECT_NEAR(human->GetObject().EulerAngles().y, 93, 0.01f);
}

TEST_F(PlayerControls, HostileInputsAndIndicesChangeNothing) {
    int tick = 0;
    for (const float bad : {NAN, Math::Infinity, -Math::Infinity}) {
        // The tick keeps rising, so these inputs cannot be passed over as old; only their values
        // can be the reason that nothing moves.
        const UserInput inputs[] = {{.Tick = ++tick, .InputDirection = {bad, 0}},
                                    {.Tick = ++tick, .AimDelta = {0, bad}}};
        human->OnReceiveInputs(inputs);
    }
    EXPECT_NEAR(Vector3::Distance(Position(), Open), 0, 0.02f);
    EXPECT_NEAR(human->GetObject().EulerAngles().y, 90, 0.01f);

    // These numbers are finite, so a test for NaN and infinity lets them through, but squaring
    // them overflows. That is why distance and aim are checked again.
    const Vector2 huge{Math::MaxFloat, -Math::MaxFloat};
    human->OnReceiveInputs(std::vector<UserInput>(20, {.Tick = ++tick, .InputDirection = huge, .AimDelta = huge}));
    EXPECT_LT(Vector3::Distance(Position(), Open), 3);
    EXPECT_TRUE(human->ShootPoint()->Rotation().IsFinite());

    for (const int index : {-1, 2, std::numeric_limits<int>::max()}) {
        human->SetCharacterAndWeapon(index, true);
        human->PreparePowerUp(index);
        human->CmdUseConsumable(index);
    }
    EXPECT_EQ(human->SelectedLoadoutIndexIndex(), 0);
    EXPECT_FALSE(human->IsUsingConsumable());
}

TEST_F(PlayerControls, RewindsByWholeInputsAsFarAsItRemembers) {
    const auto yaw = [&] { return human->GetObject().EulerAngles().y; };
    human->OnReceiveInputs(Turns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Ten turns have brought the yaw to 100, and 0.061 seconds go back three whole inputs, to 97.
    human->RewindState(0.061f);
    EXPECT_NEAR(yaw(), 97, 0.01f);
    // Five seconds reach beyond the history, so this stops at its oldest entry, the state after
    // the first input.
    human->RewindState(5);
    EXPECT_NEAR(yaw(), 91, 0.01f);
    // Two rewinds came before this one restore, so the second must not have stored the rewound
    // pose as the present one.
    human->RestoreState();
    EXPECT_NEAR(yaw(), 100, 0.01f);

    for (const int sample : {40, 60, 80, 100}) human->SetLatency(sample);
    // The mean of all four samples would be 70 and the newest is 100; 80 is the mean of the last
    // three.
    EXPECT_EQ(human->Latency(), 80);
}

TEST_F(PlayerControls, AFallKillsAndTheRespawnIsProtected) {
    Place(*human, {0, -50, 0}, 0);
    StepFrames(2);
    EXPECT_FALSE(human->IsAlive());
    EXPECT_EQ(human->UserProfile()->deaths, 1);

    // Stops 0.2 seconds short, then allows 0.4, so a respawn that comes too early fails as well as
    // one that comes too late.
    StepSeconds(human->RespawnCooldown() - 0.2);
    EXPECT_FALSE(human->IsAlive());
    ASSERT_TRUE(StepUntil([&] { return human->IsAlive(); }, 0.4));
    EXPECT_GT(Position().y, -1);
    human->Kill();
    // Still at full health, as the kill fell within the protection. After another 3.1 seconds the
    // same call works.
    EXPECT_EQ(human->GetHealth()->CurrentHealth(), 500);
    StepSeconds(3.1);
    human->Kill();
    EXPECT_FALSE(human->IsAlive());
}

TEST_F(PlayerControls, ABotComesBackAfterFourSecondsWithAnotherLoadout) {
    const auto bot = AddDummy(Team::B, Open + Vector3::Back * 2, {MakeLoadout("chain"), MakeLoadout("cards")});
    const int first = bot->SelectedLoadoutIndexIndex();
    const float firstHealth = bot->GetHealth()->MaxHealth();
    // With two loadouts, `1 - first` is the other one. A choice made while alive waits for the
    // next life, so the index must not change yet.
    bot->SetCharacterAndWeapon(1 - first, false);
    EXPECT_EQ(bot->SelectedLoadoutIndexIndex(), first);

    bot->Kill();
    StepSeconds(3.9);
    EXPECT_FALSE(bot->IsAlive());
    StepSeconds(0.2);
    EXPECT_TRUE(bot->IsAlive());
    EXPECT_EQ(bot->SelectedLoadoutIndexIndex(), 1 - first);
    // The two loadouts differ in health, which shows that the hero itself has changed and not just
    // the index.
    EXPECT_NE(bot->GetHealth()->CurrentHealth(), firstHealth);
}

TEST_F(PlayerControls, AKnockHurtsAndPushesOnceASecond) {
    const auto attacker = AddDummy(Team::B, Open + Vector3::Back);
    attacker->InjectInput(UserInput{.Knock = true});
    StepFrames(3);
    // One knock takes 130 from the full 500.
    EXPECT_NEAR(human->GetHealth()->CurrentHealth(), 370, 0.1f);
    EXPECT_GT(human->Velocity().z, 3);
    // Puts the human back within reach, so that a second knock would not miss merely because the
    // first pushed it away.
    Place(*human, Open, 90);
    StepSeconds(0.3);
    EXPECT_NEAR(human->GetHealth()->CurrentHealth(), 370, 0.1f);
}

// The auto-shoot volume around an enemy widens with its distance from the player at the controls while it lives;
// an ally's and a dead enemy's are off, and their frame rests until the volumes show again.
TEST_F(PlayerControls, AnEnemysAutoShootVolumeFollowsItsDistanceWhileItShows) {
    Place(*human, Open, 0);
    const auto enemy = AddDummy(Team::B, Open + Vector3::Forward * 4);
    const auto ally = AddDummy(Team::A, Open + Vector3::Back * 4);
    const auto radius = [](const PlayerController& player) {
        return player.GetObject().Find("AutoShoot")->GetComponent<CapsuleCollider>()->Radius();
    };
    // An idle frame hook means that the component does no work in a frame.
    const auto resting = [](const PlayerController& player) {
        return player.GetComponent<HelpersControl>()->HooksIdle(Component::HasFrame);
    };
    StepFrames(2);
    EXPECT_TRUE(resting(*ally));
    EXPECT_FALSE(resting(*enemy));
    const float near = radius(*enemy);
    Place(*enemy, Open + Vector3::Forward * 8, 180);
    StepFrames();
    EXPECT_GT(radius(*enemy), near);

    enemy->Kill();
    StepFrames(2);
    EXPECT_TRUE(resting(*enemy));
    // Five seconds leave room for a bot's respawn, which takes four.
    ASSERT_TRUE(StepUntil([&] { return enemy->IsAlive(); }, 5));
    StepFrames();
    EXPECT_FALSE(resting(*enemy));
    const auto placedAt = [&](float metres) {
        Place(*enemy, human->GetObject().Position() + Vector3::Forward * metres, 180);
        StepFrames();
        return radius(*enemy);
    };
    // Measured into a variable first, because the helper moves the enemy: the reading at 4 metres
    // must be complete before the one at 8.
    const float nearer = placedAt(4);
    EXPECT_LT(nearer, placedAt(8)) << "it follows the distance again";
}
