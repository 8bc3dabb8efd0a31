/*
 * Plays heroes' ultimates and consumables in an offline match and checks what they do to the
 * players around them, above all once the caster or the target is gone. Each test places players
 * at known spots, uses an ability and steps the match until a condition holds or a time limit runs
 * out. A Ref turns false once its object is destroyed, which is how the tests see that something
 * has ended. Tests that loop over several abilities clear away what is left after each one, so
 * that the next starts from an empty arena.
 */
#include "app/App.h"
#include "combat/consumables/ConsumableControllerBase.h"
#include "combat/consumables/GameConsumableManager.h"
#include "combat/consumables/RobotChickenController.h"
#include "combat/ultimates/LaserUltimate.h"
#include "combat/ultimates/MiniRocketsUltimate.h"
#include "combat/ultimates/PoisonUltimate.h"
#include "combat/ultimates/ShurikenUltimate.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/ultimates/UltimateObject.h"
#include "data/ContentKey.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/assets/Resources.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "support/OfflineMatch.h"

using namespace Engine;

namespace {

/// What heroes and consumables leave in the match, and what becomes of it when the players around it go.
struct Abilities : OfflineMatch {
    void SetUp() override {
        OfflineMatch::SetUp();
        // Its weapon would fire at whoever stands ahead.
        Place(*human, Open, 270);
        // The enemy stands 8 units to the right, and the teammate 3 units forward and facing
        // right, so the two are on separate lines from the human.
        enemy = AddDummy(Team::B, Open + Vector3::Right * 8);
        friendly = AddDummy(Team::A, Open + Vector3::Forward * 3);
        Place(*friendly, Open + Vector3::Forward * 3, 90);
    }

    // Makes a new item at each call, so a test that needs a certain level has to keep the item and
    // pass it on, as the sentry test does.
    static std::shared_ptr<ConsumableDataItem> Item(const std::string& key) {
        return std::make_shared<ConsumableDataItem>(
            App::GetAllConsumablesData().At(ContentKey::IdOf("consumable/" + key)));
    }
    // Activates the item for the caster and steps the match once, so that the object has had a
    // first update before the test looks at it. A wrong controller type or a failed activation is
    // recorded as a failure here.
    template <class Controller>
    static Ref<Controller> Use(const std::shared_ptr<ConsumableDataItem>& item, Ref<PlayerController> caster) {
        const Ref<Controller> used = GameConsumableManager::Instance()->Activate(item, caster, true).As<Controller>();
        EXPECT_TRUE(used);
        StepFrames();
        return used;
    }
    template <class Controller> static Ref<Controller> Use(const std::string& key, Ref<PlayerController> caster) {
        return Use<Controller>(Item(key), caster);
    }

    static float HealthOf(Ref<PlayerController> player) { return player->GetHealth()->CurrentHealth(); }
    // The shared materials are those the renderer refers to, so two lists taken at different times
    // can be compared to see whether anything was added or swapped.
    static std::vector<Ref<Material>> MaterialsOf(Ref<PlayerController> player) {
        return player->GetPerspectiveControl()->GetPlayerModel()->Renderers().front()->SharedMaterials();
    }

    // The rocket starts 3 units above the caster. Init has to come before Spawn, so that it knows
    // its caster and target when it enters the match.
    Ref<MiniRocket> LaunchRocket(Ref<PlayerController> caster, Ref<PlayerController> target) {
        const Ref<MiniRocket> rocket =
            Instantiate(Resources::Load<MiniRocket>("ultimates/rockets/rocket"),
                        caster->GetObject().Position() + Vector3::Up * 3, Quaternion::Identity);
        rocket->Init(*caster, *target);
        rocket->Spawn();
        return rocket;
    }

    static void Revive(PlayerController& player) {
        // Makes the call harmless for a player who survived, so loops can end with it without
        // asking.
        if (player.IsAlive()) return;
        player.RespawnNow();
        StepFrames(2);
        // Ends the protection after a respawn, without which the next round could not hurt the
        // player.
        player.FinishSafeSpawn();
    }

    Ref<PlayerController> enemy, friendly;
};

/// Counts the blows that a player takes.
struct Blows {
    explicit Blows(Ref<PlayerController> player) : health(player->GetHealth()) {
        subscription = health->OnDamageTaken.Add([this](Vector3, float, float, float) { ++count; });
    }
    // The player may be destroyed before this counter, and then there is no Health left to
    // unsubscribe from.
    ~Blows() {
        if (health) health->OnDamageTaken.Remove(subscription);
    }
    // The subscribed lambda holds this object's address, so a copy would count nothing itself and
    // would remove the same subscription a second time.
    Blows(const Blows&) = delete;
    Blows& operator=(const Blows&) = delete;

    Ref<Health> health;
    Subscription subscription{};
    int count = 0;
};

} // namespace

TEST_F(Abilities, ARocketWhoseTargetHasLeftStillExplodesWhenItsTimeIsUp) {
    const Ref<MiniRocket> rocket = LaunchRocket(human, enemy);
    StepFrames(5);
    // With the target gone nothing is left to steer at or hit, so only the rocket's own time can
    // end it.
    DestroyNow(enemy->GetObject());
    EXPECT_TRUE(StepUntil([&] { return !rocket; }, 10)) << "it flies on for ever";
}

TEST_F(Abilities, ARocketWhoseCasterHasLeftStillHurts) {
    const Ref<MiniRocket> rocket = LaunchRocket(friendly, enemy);
    const float full = HealthOf(enemy);
    StepFrames(5);
    DestroyNow(friendly->GetObject());
    // The target stays in its way until it explodes, by contact or by time.
    EXPECT_TRUE(StepUntil(
        [&] {
            // The rocket can vanish during any step, so it is checked before its position is read.
            if (rocket) Place(*enemy, rocket->GetObject().Position() + Vector3::Down, 0);
            return !rocket;
        },
        10));
    StepFrames();
    EXPECT_LT(HealthOf(enemy), full);
}

TEST_F(Abilities, APoisonCloudKeepsItsCastersSideAndEndsAfterTheCasterHasLeft) {
    const Ref<PoisonGas> gas =
        Instantiate(Resources::Load<PoisonGas>("ultimates/poison/gas"), Vector3::Zero, Quaternion::Identity);
    gas->Initialize(*friendly, 100, 5);
    gas->Spawn();
    // Taken before the caster goes, so that both players can be placed around the cloud itself, at
    // the same 1.2 units to either side.
    const Vector3 centre = gas->GetObject().Position();
    DestroyNow(friendly->GetObject());
    Place(*enemy, centre + Vector3::Right * 1.2f, 0);
    Place(*human, centre + Vector3::Left * 1.2f, 0);
    const float enemyHealth = HealthOf(enemy), humanHealth = HealthOf(human);

    EXPECT_TRUE(StepUntil([&] { return HealthOf(enemy) < enemyHealth; }, 5)) << "the enemy in it is not hurt";
    // This means something only after the wait above, which has shown that the cloud is already
    // dealing damage.
    EXPECT_EQ(HealthOf(human), humanHealth);
    EXPECT_TRUE(StepUntil([&] { return !gas; }, 10)) << "it outlives its time";
}

TEST_F(Abilities, OneWhoJoinsSeesAThrownConsumableWhereItIs) {
    // A molotov's fire is lit where its bottle burst.
    for (const auto& [key, burst] :
         {std::pair{"molotov", false}, {"molotov", true}, {"grenade", false}, {"knife", false}}) {
        SCOPED_TRACE(std::string(key) + (burst ? " after the burst" : " in flight"));
        const Ref<ConsumableControllerBase> thrown = Use<ConsumableControllerBase>(key, human);
        // A molotov's body turns kinematic when it bursts, so this tells the two states apart on
        // the original and on the copy alike.
        const auto hasBurst = [](Ref<ConsumableControllerBase> molotov) {
            return molotov->GetComponent<RigidBody>()->IsKinematic();
        };
        if (burst) ASSERT_TRUE(StepUntil([&] { return hasBurst(thrown); }, 5));

        NetworkWriter state;
        thrown->WriteSyncState(state, true);
        // Stands in for the object on the machine of a player who joins: a bare instance of the
        // template that knows nothing but the state it reads next.
        const Ref<ConsumableControllerBase> copy =
            Instantiate(Item(key)->Data()->ConsumableTemplate())->GetComponent<ConsumableControllerBase>();
        NetworkReader reader(state.Bytes());
        copy->ReadSyncState(reader, true);
        EXPECT_EQ(hasBurst(copy), burst);
        EXPECT_TRUE(copy->GetObject().Position().IsNear(thrown->GetObject().Position()));
        EXPECT_TRUE(copy->GetComponent<RigidBody>()->Velocity().IsNear(thrown->GetComponent<RigidBody>()->Velocity()));
        EXPECT_EQ(copy->OwnerId(), thrown->OwnerId());
        // Both go before the next case, so that no bottle or fire of this one is left in the
        // arena.
        DestroyNow(copy->GetObject());
        DestroyNow(thrown->GetObject());
    }
}

TEST_F(Abilities, ASentryGunsHitsNeverTakeChargeAway) {
    // Upgraded, it deals a fraction of a point more than a body hit takes off.
    const auto sentry = Item("sentry");
    // Raises the level until the damage is no longer whole: 12 equals its truncated value and the
    // loop goes on, while 12.4 truncates to 12 and ends it.
    for (int level = 0; level <= sentry->GetMaxLevel() &&
                        std::trunc(sentry->CurrentAttributes().damage) == sentry->CurrentAttributes().damage;
         ++level)
        sentry->SetCurrentLevel(ConsumablePartIdentifier::master, level);
    // The loop also ends when the levels run out, and then the test would prove nothing.
    ASSERT_NE(std::trunc(sentry->CurrentAttributes().damage), sentry->CurrentAttributes().damage);

    // Subscribed before the sentry is set down, so that its first shot is counted.
    const Blows blows(enemy);
    Place(*enemy, Open + Vector3::Right * 9, 270);
    Use<ConsumableControllerBase>(sentry, friendly);
    const UltimateManager& ultimate = *friendly->GetUltimateManager();
    float charge = ultimate.UltimateCoolDownTimer();
    EXPECT_TRUE(StepUntil(
        [&] {
            // Compared with the value of the step before, not with the start, so a small loss
            // shows even if the charge has grown in the meantime.
            EXPECT_GE(ultimate.UltimateCoolDownTimer(), charge) << "a hit took charge away";
            charge = ultimate.UltimateCoolDownTimer();
            return blows.count >= 3;
        },
        15))
        << "it never fired at the enemy";
}

// Set down where an enemy stands, about as far ahead as it is put, it stands short of her body, whose hit box would
// otherwise hide her from the head inside it.
TEST_F(Abilities, ASentryGunSetDownOnAnEnemyStandsShortOfHerAndFires) {
    // The teammate faces right, so these distances put the enemy right where the sentry would be
    // set down.
    for (const float ahead : {2.8f, 3.1f}) {
        SCOPED_TRACE(ahead);
        const Blows blows(enemy);
        Place(*enemy, Open + Vector3::Forward * 3 + Vector3::Right * ahead, 270);
        const Ref<ConsumableControllerBase> sentry = Use<ConsumableControllerBase>("sentry", friendly);
        EXPECT_GT(Vector3::Distance(sentry->GetObject().Position(), enemy->GetObject().Position()), 0.6f);
        EXPECT_TRUE(StepUntil([&] { return blows.count >= 1; }, 5)) << "it never fired at the enemy";
        // Removed before the enemy is revived, or it would go on firing at her while the next
        // round is prepared.
        DestroyNow(sentry->GetObject());
        Revive(*enemy);
    }
}

TEST_F(Abilities, AChickenExplodesOnceAtTheEndOfItsLeap) {
    const Blows blows(enemy);
    Place(*enemy, Open + Vector3::Right * 7, 270);
    const Ref<RobotChickenController> chicken = Use<RobotChickenController>("chicken", friendly);
    ASSERT_TRUE(StepUntil([&] { return !chicken; }, 20));
    // The blast and the end of the chicken may fall in different frames, and a second blast would
    // show up in these.
    StepFrames(3);
    EXPECT_EQ(blows.count, 1);
}

TEST_F(Abilities, AChickenWhosePreyLeavesInTheLeapExplodesOnTime) {
    Place(*enemy, Open + Vector3::Right * 7, 270);
    const Ref<RobotChickenController> chicken = Use<RobotChickenController>("chicken", human);
    // The chicken may be gone before the leap is seen, so it is checked first; the test stops here
    // if no leap was ever caught.
    ASSERT_TRUE(StepUntil([&] { return chicken && chicken->IsLeaping(); }, 20));
    DestroyNow(enemy->GetObject());
    // One second is too short for a chicken that would look for new prey, so it has to finish the
    // leap it has begun.
    EXPECT_TRUE(StepUntil([&] { return !chicken; }, 1));
}

// Cast from behind a low wall of crates, it lands on their top, which its paths do not cover, and comes down from
// there to its prey.
TEST_F(Abilities, AChickenThatLandsOffItsPathsStillRunsAtItsPrey) {
    const Blows blows(enemy);
    const Vector3 prey{-7.4f, 0, -2.6f};
    Place(*enemy, prey, 270);
    // Only the direction away from the prey is passed: (-6, 0, 1.3), about 6.1 long, is scaled to
    // length 1, and the 6 beside it sets the distance.
    AimFrom(*friendly, prey + Vector3::Up * 0.4f, 6, (Vector3{-13.4f, 0, -1.3f} - prey).Normalized());
    const Ref<RobotChickenController> chicken = Use<RobotChickenController>("chicken", friendly);
    // Guards the setup: a chicken that came down on the floor would pass without testing the way
    // off the crates.
    ASSERT_GT(chicken->GetObject().Position().y, 1) << "it was meant to land on the crates";
    EXPECT_TRUE(StepUntil([&] { return !chicken; }, 8)) << "it stays at " << chicken->GetObject().Position().ToString();
    StepFrames(3);
    EXPECT_EQ(blows.count, 1);
}

TEST_F(Abilities, AUavRevealsEnemiesUntilItEndsThoughItsOwnerHasLeft) {
    const std::vector<Ref<Material>> unrevealed = MaterialsOf(enemy);
    const Ref<ConsumableControllerBase> uav = Use<ConsumableControllerBase>("uav", friendly);
    StepFrames(2);
    // Being revealed adds to the materials of the enemy's model, so the list gets longer.
    EXPECT_GT(MaterialsOf(enemy).size(), unrevealed.size()) << "the enemy is not revealed";
    DestroyNow(friendly->GetObject());
    ASSERT_TRUE(StepUntil([&] { return !uav; }, 20));
    // The whole list is compared, not just its length, so a material that was swapped and not put
    // back fails too.
    EXPECT_EQ(MaterialsOf(enemy), unrevealed);
}

TEST_F(Abilities, AnEnemyUavLeavesTheLooksOfOurTeamAlone) {
    const std::vector<Ref<Material>> ours = MaterialsOf(friendly);
    const Ref<ConsumableControllerBase> uav = Use<ConsumableControllerBase>("uav", enemy);
    ASSERT_TRUE(StepUntil([&] { return !uav; }, 20));
    EXPECT_EQ(MaterialsOf(friendly), ours);
}

TEST_F(Abilities, ABarrierMakesHitsMetalUntilItEnds) {
    const Damageable& body = *human->GetComponent<Damageable>();
    const Ref<ConsumableControllerBase> barrier = Use<ConsumableControllerBase>("barrier", human);
    StepFrames(2);
    EXPECT_EQ(body.FxHifMaterial(), FXHitMaterial::Metal);
    ASSERT_TRUE(StepUntil([&] { return !barrier; }, 10));
    // Shows that the barrier puts the old material back when it ends.
    EXPECT_EQ(body.FxHifMaterial(), FXHitMaterial::Blood);
}

TEST_F(Abilities, OnlyTheOtherSideShootsADeployableDown) {
    // With the height of the middle of each one's hit box.
    for (const auto& [key, middle] : {std::pair{"sentry", 0.6f}, {"uav", 1.3f}}) {
        SCOPED_TRACE(key);
        const Ref<ConsumableControllerBase> deployed = Use<ConsumableControllerBase>(key, friendly);
        // Aims at the middle of the hit box, as a deployable's own position lies at its foot.
        const Vector3 target = deployed->GetObject().Position() + Vector3::Up * middle;
        const Ref<PlayerController> teammate = AddDummy(Team::A, Open);
        AimFrom(*teammate, target, 6);
        teammate->InjectInput(UserInput{.Fire = true});
        StepSeconds(2);
        const float life = deployed->Timer();
        // Damage to a deployable shows in its timer, so a value still above 0.85 after two seconds
        // of fire means the shots did not count.
        EXPECT_GT(life, 0.85f) << "a teammate's shots wore it down";
        teammate->InjectInput(UserInput{});
        // Gone before the enemy fires, so that what happens next can only be her doing.
        DestroyNow(teammate->GetObject());

        AimFrom(*enemy, target, 6);
        enemy->InjectInput(UserInput{.Fire = true});
        EXPECT_TRUE(StepUntil([&] { return !deployed; }, 8)) << "the enemy could not shoot it down";
        enemy->InjectInput(UserInput{});
        // The sentry may have killed her in the exchange, and the next case needs her alive.
        Revive(*enemy);
    }
}

TEST_F(Abilities, WhatAnUltimateLeftBehindEndsWhenItsCasterHasGone) {
    for (const char* hero :
         {"rockets", "cards", "chain", "earthquake", "explosion", "laser", "poison", "shuriken", "spiders"}) {
        SCOPED_TRACE(hero);
        // Each hero gets a caster of its own, since the one before was destroyed during its round.
        const Ref<PlayerController> caster = AddDummy(Team::A, Open, {MakeLoadout(hero)});
        Place(*caster, Open, 90);
        Place(*enemy, Open + Vector3::Right * 6, 270);
        UltimateManager& ultimate = *caster->GetUltimateManager();
        // Adds the whole cooldown at once, so the ultimate is charged whatever it had before.
        ultimate.AddUltimateTime(ultimate.UltimateCoolDownTime());
        ultimate.ActivateUltimate();
        // The caster is removed as soon as the first object appears, when the ultimate still has
        // most of its course ahead.
        ASSERT_TRUE(StepUntil([] { return !Scenes::FindComponents<UltimateObject>().empty(); }, 5))
            << "it put nothing into the match";
        DestroyNow(caster->GetObject());
        EXPECT_TRUE(StepUntil([] { return Scenes::FindComponents<UltimateObject>().empty(); }, 40))
            << "what it left lingers";
        // Does nothing if the wait succeeded. After a failure it keeps the leftovers from
        // satisfying the next hero's check that something was put into the match.
        for (const Ref<UltimateObject> left : Scenes::FindComponents<UltimateObject>()) DestroyNow(left->GetObject());
        Revive(*enemy);
    }
}

TEST_F(Abilities, WhatAConsumableLeftBehindEndsWhenItsCasterHasGone) {
    for (const char* key : {"grenade", "knife", "molotov", "chicken", "sentry", "mine", "medkit", "stim", "speed-boost",
                            "barrier", "half-shield", "uav"}) {
        SCOPED_TRACE(key);
        const Ref<PlayerController> caster = AddDummy(Team::A, Open, {MakeLoadout()});
        Place(*caster, Open, 90);
        Use<ConsumableControllerBase>(key, caster);
        // Gives the consumable a few frames of normal running before it loses its caster.
        StepFrames(5);
        DestroyNow(caster->GetObject());
        EXPECT_TRUE(StepUntil([] { return Scenes::FindComponents<ConsumableControllerBase>().empty(); }, 60))
            << "it lingers";
        for (const Ref<ConsumableControllerBase> left : Scenes::FindComponents<ConsumableControllerBase>())
            DestroyNow(left->GetObject());
        Revive(*enemy);
    }
}

TEST_F(Abilities, NothingLeftInTheArenaHurtsOnceTheMatchHasEnded) {
    const Ref<PoisonGas> gas =
        Instantiate(Resources::Load<PoisonGas>("ultimates/poison/gas"), Vector3::Zero, Quaternion::Identity);
    gas->Initialize(*friendly, 100, 5);
    gas->Spawn();
    Place(*enemy, gas->GetObject().Position() + Vector3::Right * 1.2f, 0);
    const float full = HealthOf(enemy);
    // Without this proof that the cloud hurts her where she stands, unchanged health after the end
    // would say nothing.
    ASSERT_TRUE(StepUntil([&] { return HealthOf(enemy) < full; }, 5)) << "the cloud hurts nobody";

    MatchManager::Instance()->GetObjective()->WinTeamA();
    ASSERT_TRUE(StepUntil([] { return MatchManager::HasMatchEnded(); }, 1));
    // Read only after the match has ended, because the cloud may still hurt her up to that moment.
    const float atTheEnd = HealthOf(enemy);
    StepFrames(50);
    ASSERT_TRUE(gas) << "the cloud went with the end, so this shows nothing";
    EXPECT_EQ(HealthOf(enemy), atTheEnd);
    enemy->GetHealth()->Kill();
    EXPECT_TRUE(enemy->IsAlive()) << "a death after the end would change the result";
}

TEST_F(Abilities, APoisonCloudOutlastsItsCastersDeathAndRespawnAndEndsOnTime) {
    const Ref<PlayerController> caster = AddDummy(Team::A, Open, {MakeLoadout("poison")});
    Place(*caster, Open, 90);
    UltimateManager& ultimate = *caster->GetUltimateManager();
    ultimate.AddUltimateTime(ultimate.UltimateCoolDownTime());
    ultimate.ActivateUltimate();
    // Counts afresh at each call, as the cloud is created by the ultimate and the test holds no
    // Ref to it.
    const auto clouds = [] { return Scenes::FindComponents<PoisonGas>().size(); };
    ASSERT_TRUE(StepUntil([&] { return clouds() == 1; }, 5)) << "no cloud";
    const double dropped = Time::Now();

    caster->GetHealth()->Kill();
    StepFrames(10);
    Revive(*caster);
    ASSERT_TRUE(caster->IsAlive());
    // The spread takes half a second before the cloud's thirty seconds begin.
    EXPECT_TRUE(StepUntil([&] { return clouds() == 0 || Time::Now() - dropped > 30; }, 40));
    // The wait above ends either with the cloud gone or with 30 seconds past, and this tells the
    // two apart.
    EXPECT_EQ(clouds(), 1u) << "it went with its caster's life";
    // Half a second of spread and thirty seconds of life make 30.5, which lies between the 30
    // already waited and this further second.
    EXPECT_TRUE(StepUntil([&] { return clouds() == 0; }, 1)) << "it outlives its time";
    // The fumes are looked up by name because they are an object apart from the cloud and may stay
    // a little longer to fade.
    EXPECT_TRUE(StepUntil([] { return !Scenes::FindObject("Fumes"); }, 3)) << "its fumes linger";
}

TEST_F(Abilities, ABladeStuckInTheGroundHurtsTheEnemyWhoStepsOnIt) {
    const Vector3 spot = Open + Vector3::Right * 4;
    const Ref<Shuriken> blade = Instantiate(Resources::Load<Shuriken>("ultimates/shuriken/blade"),
                                            spot + Vector3::Up * 0.5f, Quaternion::Identity);
    blade->Init(*human, Vector3::Down);
    blade->Spawn();
    // Thrown straight down from 0.5 above the spot, the blade counts as landed once it is within
    // 0.1 of the ground.
    ASSERT_TRUE(StepUntil([&] { return blade && blade->GetObject().Position().y < spot.y + 0.1f; }, 1));
    StepFrames(5);
    // A blade that broke on the ground instead of sticking would be gone after these frames.
    ASSERT_TRUE(blade) << "it did not stick";
    const float full = HealthOf(enemy);

    Place(*enemy, spot, 0);
    // The blade is used up by the hit, so its end and the lost health together show that it
    // struck.
    EXPECT_TRUE(StepUntil([&] { return !blade; }, 0.5)) << "it ignores the enemy on it";
    EXPECT_LT(HealthOf(enemy), full);
}

TEST_F(Abilities, TheLaserDroneStopsShortOfACeilingAndSinksNoFurtherThanTheFloor) {
    struct Case {
        // Height of the ceiling's underside above the floor, or empty for open sky.
        std::optional<float> ceiling;
        float top, bottom;
    };
    // The drone starts 2.62 m above its caster's feet and may rise 6 m. Without a ceiling it sinks back to its start,
    // as the floor lies further below than that.
    for (const Case& room : {Case{std::nullopt, 8.62f, 2.62f}, Case{4, 3.85f, 0.15f}}) {
        SCOPED_TRACE(room.ceiling.value_or(0));
        const Ref<PlayerController> caster = AddDummy(Team::A, Open, {MakeLoadout("laser")});
        Place(*caster, Open, 90);
        Ref<SceneObject> ceiling;
        if (room.ceiling) {
            ceiling = SceneObject::Create("Ceiling");
            // The box is 1 high and placed by its centre, so half a unit more puts its underside
            // exactly at the given height.
            ceiling->SetPosition(Open + Vector3::Up * (*room.ceiling + 0.5f));
            ceiling->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        }
        UltimateManager& ultimate = *caster->GetUltimateManager();
        ultimate.AddUltimateTime(ultimate.UltimateCoolDownTime());
        ultimate.ActivateUltimate();
        Ref<LaserBomb> drone;
        // The predicate also stores the drone it finds, so the Ref is ready once the wait
        // succeeds.
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(drone = Scenes::FindComponent<LaserBomb>()); }, 5))
            << "no drone";

        float top = 0, last = 0;
        EXPECT_TRUE(StepUntil(
            [&] {
                if (!drone) return true;
                // The position cannot be read once the drone is gone, so the height of each step
                // is kept, and the one left at the end is its lowest resting height.
                last = drone->GetObject().Position().y;
                top = std::max(top, last);
                return false;
            },
            20));
        EXPECT_NEAR(top, room.top, 0.15f);
        EXPECT_NEAR(last, room.bottom, 0.1f);
        DestroyNow(caster->GetObject());
        // A ceiling left behind would hold down the drone of any later case.
        if (ceiling) DestroyNow(ceiling);
    }
}
