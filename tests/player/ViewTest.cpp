/*
 * Checks what players see of themselves and of others: the hands under a scope or during a throw,
 * bodies that fall and stand up again, the cameras that the dead watch through, footsteps and
 * camera kicks. Most tests start a death with KillBy, which goes through ordinary damage, and then
 * step time until the ragdoll, the cameras or the hands have reacted. LooksThrough tells whose
 * camera is the main one. VisibleInHands counts what the hands draw, so a test takes the count
 * before a change and compares it afterwards.
 */
#include "base/ScopeExit.h"
#include "combat/consumables/ConsumableFPFXs.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/RemoteWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/ConsumableDataItem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "hud/Hud.h"
#include "player/health/Damageable.h"
#include "player/input/InputManager.h"
#include "player/view/CameraShaker.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "player/view/PlayerModel.h"
#include "player/view/Ragdoll.h"
#include "support/OfflineMatch.h"

using namespace Engine;

namespace {

struct PlayerViews : OfflineMatch {
    static void KillBy(Ref<PlayerController> killer, Ref<PlayerController> victim) {
        victim->GetComponent<Damageable>()->TakeDamage(1000, killer->Identity(), {});
    }
    // The camera's name alone does not tell whose it is, as the players' views use the same names;
    // it must also lie inside this player's own camera object.
    static bool LooksThrough(Ref<PlayerController> player, std::string_view camera) {
        return Camera::Main() && Camera::Main()->Name() == camera &&
               Camera::Main()->GetObject().IsInside(player->FpsCamera()->GetObject());
    }
};

/// What the first-person arms draw of themselves and the weapon they hold.
int VisibleInHands(const PlayerController& player) {
    // The held weapon's renderers hang below the arms too, so 0 means that neither hands nor
    // weapon are drawn, whether by disabled renderers or by inactive objects.
    return static_cast<int>(std::ranges::count_if(
        player.GetPerspectiveControl()->PlayerArms()->GetObject().GetComponentsInChildren<Renderer>(),
        [](const Ref<Renderer> renderer) { return renderer->IsActiveAndEnabled(); }));
}

} // namespace

TEST_F(PlayerViews, ASnipersScopeHidesTheHandsAndTheRifle) {
    // A rifle's plain sight keeps the weapon in view.
    for (const auto& [weapon, hides] :
         {std::pair{"marksman", true}, {"scout-rifle", true}, {"railgun", true}, {"carbine", false}}) {
        SCOPED_TRACE(weapon);
        Equip(MakeLoadout("rockets", weapon));
        StepFrames(2);
        // Counted anew for each weapon, since each may have a different number of renderers. The
        // count must be above 0, or hidden and shown hands would look the same to the checks
        // below.
        const int unscoped = VisibleInHands(*human);
        ASSERT_GT(unscoped, 0);
        InputManager::Instance()->ToggleScope();
        StepFrames();
        ASSERT_TRUE(InputManager::GetIsScoped());
        EXPECT_EQ(VisibleInHands(*human), hides ? 0 : unscoped);
        // Besides checking the way back, this leaves the scope off for the next weapon, whose
        // first count has to be taken unscoped.
        InputManager::Instance()->ToggleScope();
        StepFrames();
        EXPECT_EQ(VisibleInHands(*human), unscoped) << "the hands stay hidden";
    }
}

TEST_F(PlayerViews, EveryHeroFallsWhereItDiedAndStandsAgain) {
    for (const char* hero :
         {"rockets", "earthquake", "shuriken", "explosion", "chain", "cards", "poison", "spiders", "laser"}) {
        SCOPED_TRACE(hero);
        Equip(MakeLoadout(hero));
        const Vector3 place = Open + Vector3::Left * 2;
        const auto victim = AddDummy(Team::B, place, {MakeLoadout(hero)});
        const Ref<PlayerModel> model = victim->GetPerspectiveControl()->GetPlayerModel();
        KillBy(human, victim);
        StepSeconds(3);
        EXPECT_TRUE(model->GetRagdoll()->IsActive());
        // Three seconds after the death the body's centre must lie between 0 and 0.4 above the
        // ground, and less than 4 from where the victim stood.
        EXPECT_NEAR(model->BodyCenter()->Position().y, 0.2f, 0.2f);
        EXPECT_LT(Vector3::Distance(model->BodyCenter()->Position(), place), 4);

        victim->RespawnNow();
        StepSeconds(0.5);
        EXPECT_FALSE(model->GetRagdoll()->IsActive());
        // Measured from the victim's present position, because a respawn may put it elsewhere. A
        // standing model has its centre 0.8 to 1.1 from there; one left in its fallen pose would
        // not.
        EXPECT_NEAR(Vector3::Distance(model->BodyCenter()->Position(), victim->GetObject().Position()), 0.95f, 0.15f);
        // The next hero's dummy is placed on the same spot, so this one has to go first.
        Destroy(victim->GetObject());
    }
}

TEST_F(PlayerViews, ADeadModelStaysOnItsBodyAfterItSleepsWhateverMovesAboveIt) {
    Equip(MakeLoadout());
    const auto victim = AddDummy(Team::B, Open + Vector3::Left * 2);
    const Ref<PlayerModel> model = victim->GetPerspectiveControl()->GetPlayerModel();
    const SceneObject& ragdoll = model->GetRagdoll()->GetObject();
    const auto asleep = [&] {
        return std::ranges::all_of(ragdoll.GetComponentsInChildren<RigidBody>(),
                                   [](const Ref<RigidBody> body) { return body->IsAsleep(); });
    };
    KillBy(human, victim);
    // Sleep alone does not mean that the body has landed: a ragdoll that still waits for a death
    // has sleeping bodies too. It must be active as well.
    ASSERT_TRUE(StepUntil([&] { return model->GetRagdoll()->IsActive() && asleep(); }, 8));
    const Ref<SceneObject> hips = ragdoll.Find("Hips"), chest = ragdoll.Find("Hips/Chest");
    // The model's centre and chest are compared with the ragdoll's hips and chest, the bodies that
    // they follow. The tolerances leave room for rounding only.
    const auto onBody = [&] {
        EXPECT_LT(Vector3::Distance(model->BodyCenter()->Position(), hips->Position()), 1e-4f);
        EXPECT_LT(Vector3::Distance(model->Chest()->Position(), chest->Position()), 1e-4f);
        EXPECT_LT(Quaternion::Angle(model->Chest()->Rotation(), chest->Rotation()), 0.01f);
    };
    onBody();

    // The bodies sleep on; the model's own object, and then a bone between two that follow bodies, are moved.
    model->GetObject().SetPosition(model->GetObject().Position() + Vector3{1, 0, 0.5f});
    StepFrames();
    onBody();
    // Once the model has come to rest above them again (a bot's body lies for under a second between its sleep and its
    // return).
    StepSeconds(0.3);
    // If the bot had already respawned, or a body had woken, the last part would no longer test a
    // sleeping ragdoll, so the test stops here.
    ASSERT_TRUE(model->GetRagdoll()->IsActive() && asleep());
    // The model has a bone between centre and chest that no body drives. Turned by 30 degrees, it
    // would swing the chest off its body unless the model is posed again, even though nothing in
    // the physics has moved.
    const Ref<SceneObject> between = model->Chest()->Parent();
    ASSERT_NE(between, model->BodyCenter());
    between->SetLocalRotation(between->LocalRotation() * Quaternion::Euler({0, 30, 0}));
    StepFrames();
    onBody();
}

TEST_F(PlayerViews, WhereNothingIsDrawnTheDeadStopAnimatingAndNothingOfThemFalls) {
    Equip(MakeLoadout());
    const auto unseen = AddDummy(Team::B, Open + Vector3::Left * 2);
    const auto seen = AddDummy(Team::B, Open + Vector3::Right * 2);
    const auto model = [](Ref<PlayerController> player) { return player->GetPerspectiveControl()->GetPlayerModel(); };
    // Counts the bodies that are awake and the remote weapons that are enabled, so 0 means that
    // nothing of this player's model falls or animates.
    const auto moving = [&](Ref<PlayerController> player) {
        int count = 0;
        for (const Ref<RigidBody> body : model(player)->GetRagdoll()->GetObject().GetComponentsInChildren<RigidBody>())
            count += body->IsAsleep() ? 0 : 1;
        for (const Ref<RemoteWeapon> weapon : model(player)->GetObject().GetComponentsInChildren<RemoteWeapon>())
            count += weapon->Enabled() ? 1 : 0;
        return count;
    };
    StepFrames(2);
    {
        RenderDevice::NeverDraw();
        // Drawing comes back when the block ends, however it is left; otherwise the second victim,
        // and later tests, would run undrawn too.
        const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};
        KillBy(human, unseen);
        StepSeconds(1);
    }
    KillBy(human, seen);
    StepSeconds(1);
    for (const auto& [player, drawn] : {std::pair{unseen, false}, {seen, true}}) {
        SCOPED_TRACE(drawn);
        // Both ragdolls count as active, so being active does not prove a fall. The undrawn one
        // has nothing moving and its centre stays at 0.5 or higher, while the drawn one is below
        // that and still in motion after a second.
        EXPECT_TRUE(model(player)->GetRagdoll()->IsActive());
        EXPECT_EQ(moving(player) > 0, drawn);
        EXPECT_EQ(model(player)->BodyCenter()->Position().y < 0.5f, drawn) << "the body has fallen";
    }

    // A player that died without falling must still come back to a proper standing pose, with the
    // same bounds as for one that fell.
    unseen->RespawnNow();
    StepSeconds(0.5);
    EXPECT_FALSE(model(unseen)->GetRagdoll()->IsActive());
    EXPECT_NEAR(Vector3::Distance(model(unseen)->BodyCenter()->Position(), unseen->GetObject().Position()), 0.95f,
                0.15f);
}

TEST_F(PlayerViews, TheDeadWatchTheirKillerThenAnyoneElseUntilTheRespawn) {
    const auto killer = AddDummy(Team::B, Open + Vector3::Left * 3);
    const auto other = AddDummy(Team::A, Open + Vector3::Left * 6);
    EXPECT_TRUE(LooksThrough(human, "EyeCamera"));
    // Another's view rests until it is watched, and then keeps its camera clear of walls.
    const auto viewRests = [](Ref<PlayerController> player) {
        return player->GetPerspectiveControl()->HooksIdle(Component::HasLateFrame);
    };
    EXPECT_TRUE(viewRests(killer));
    KillBy(killer, human);
    // The dead first see their own body. Looking at 1.8 s and again at 2.2 s brackets the moment
    // when the view passes to the killer.
    StepSeconds(1.8);
    EXPECT_TRUE(LooksThrough(human, "ChaseCamera"));
    StepSeconds(0.4);
    EXPECT_TRUE(LooksThrough(killer, "ChaseCamera"));
    EXPECT_FALSE(viewRests(killer));

    // With the killer gone there is nobody to watch, and the view must move on to another player
    // within three frames instead of staying with a destroyed camera.
    Destroy(killer->GetObject());
    StepFrames(3);
    EXPECT_TRUE(LooksThrough(other, "ChaseCamera"));

    human->RespawnNow();
    StepSeconds(0.5);
    EXPECT_TRUE(LooksThrough(human, "EyeCamera"));
    // The watched player's camera object has to be switched off again.
    EXPECT_FALSE(other->FpsCamera()->GetObject().ActiveSelf());
}

TEST_F(PlayerViews, TheDeathCameraKeepsOutOfAWallBehindTheBody) {
    // A wall across the way to the rest point of the camera behind the human, who faces +x.
    const Ref<SceneObject> wall = SceneObject::Create("Wall");
    wall->SetPosition(Open + Vector3{-1.5f, 1.5f, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.4f, 3, 8});
    // The wall is 0.4 thick and centred at -1.5, so the face towards the human is at -1.5 + 0.2 =
    // -1.3.
    const float wallFace = Open.x - 1.3f;
    const auto killer = AddDummy(Team::B, Open + Vector3::Right * 4);
    KillBy(killer, human);
    const Ref<SceneObject> camera = human->FpsCamera()->GetObject().Find("ChaseCamera");
    // Stops at 1.7 s, before the view passes to the killer. Each frame is checked, since the
    // camera could dip into the wall on its way and be out again at the end.
    for (double seconds = 0; seconds < 1.7; seconds += TestFrameSeconds) {
        StepFrames();
        if (LooksThrough(human, "ChaseCamera"))
            ASSERT_GT(camera->Position().x, wallFace) << "after " << seconds << " s";
    }
    // The loop checks only frames seen through the chase camera; this makes sure that it was in
    // use at all.
    EXPECT_TRUE(LooksThrough(human, "ChaseCamera"));
}

// The first-person throw only plays where the hands are seen. Used while they are out of view, the item goes out
// unseen, and the hands come back with the weapon they held.
TEST_F(PlayerViews, AConsumableUsedWhileTheHandsAreHiddenGoesOutAndLeavesThemTheWeapon) {
    struct Hiding {
        const char* name;
        std::function<void()> hide;
        /// Before the weapon would be taken in hand again after a throw.
        std::function<void()> bringBack;
    };
    // An empty function is skipped below, so the first case throws with the hands in view. The
    // last case has a function that does nothing instead: its hands return by themselves, but the
    // checks on their return still have to run.
    const Hiding hidings[] = {
        {"in view", {}, {}},
        {"behind the body",
         [&] {
             human->GetPerspectiveControl()->SwitchToThirdPerson();
             StepSeconds(1);
         },
         [&] { human->GetPerspectiveControl()->SwitchToFirstPerson(); }},
        {"just respawned",
         [&] {
             KillBy(AddDummy(Team::B, Open + Vector3::Right * 4), human);
             StepSeconds(2);
             human->RespawnNow();
             StepFrames(2);
         },
         [] {}},
    };
    for (const auto& [name, hide, bringBack] : hidings) {
        SCOPED_TRACE(name);
        Equip(MakeLoadout());
        human->ResetConsumablesSpawnAmount();
        ASSERT_TRUE(StepUntil([&] { return human->CanUseConsumable(0); })) << "the last grenade is still out";
        StepFrames(2);
        // Taken before the hands are hidden, as the number to which they must return.
        const int holdingTheWeapon = VisibleInHands(*human);
        if (hide) hide();
        const auto grenade = human->OffensiveConsumableItem();
        // Both are running totals that earlier cases may have raised, so only the change from here
        // on counts.
        const int before = grenade->SpawnAmount(), warned = TimesLogged("cannot start a routine");
        InputManager::Instance()->ConsumablePressed(0);
        if (bringBack) {
            ASSERT_EQ(VisibleInHands(*human), 0) << "the hands are in view";
            bringBack();
            const Ref<PerspectiveControl> view = human->GetPerspectiveControl();
            // The hands are compared only once the view is first-person and no longer moving
            // between perspectives.
            ASSERT_TRUE(StepUntil([&] {
                return view->CurrentPerspective() == PerspectiveControl::Perspective::FirstPerson &&
                       !view->IsTransitioning();
            }));
            EXPECT_TRUE(human->GetWeaponManager()->CurrentLocalWeapon()->GetObject().ActiveInHierarchy());
            EXPECT_EQ(VisibleInHands(*human), holdingTheWeapon) << "the hands hold something else";
        }
        // The item may leave some time after the key press, so its amount is given three seconds
        // to drop.
        ASSERT_TRUE(StepUntil([&] { return grenade->SpawnAmount() < before; }, 3));
        EXPECT_EQ(TimesLogged("cannot start a routine"), warned);
    }
}

// The view over the hands shows the shield while a respawn protects the human, after each respawn.
TEST_F(PlayerViews, TheHandsShowTheShieldWhileEachRespawnProtects) {
    const Ref<SceneObject> shield = Hud::Instance()->ConsumableFPFX()->GetObject().Find("Shield");
    const Ref<PlayerController> killer = AddDummy(Team::B, Open + Vector3::Right * 4);
    // A second life catches a shield that works only once.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        KillBy(killer, human);
        StepSeconds(2);
        human->RespawnNow();
        StepFrames(2);
        ASSERT_TRUE(human->IsSafeRespawn());
        EXPECT_TRUE(shield->ActiveSelf());
        ASSERT_TRUE(StepUntil([&] { return !human->IsSafeRespawn(); }, 10));
        StepFrames();
        EXPECT_FALSE(shield->ActiveSelf());
    }
    // Shown on hands that have settled, it goes again with the next frame: nothing protects the human.
    human->GetPerspectiveControl()->PlayerArms()->RespawnSafe(true);
    EXPECT_TRUE(shield->ActiveSelf());
    StepFrames();
    EXPECT_FALSE(shield->ActiveSelf());
}

TEST_F(PlayerViews, WalkingSoundsStepsAtAWalkersPace) {
    int steps = 0;
    human->FpsCamera()->OnFootStep.Add([&] { ++steps; });
    // Standing still must sound no steps, so those counted later come from walking alone. Three
    // seconds of it should give 7 to 11, about three a second.
    StepSeconds(1);
    EXPECT_EQ(steps, 0);
    human->InjectInput(UserInput{.InputDirection = {0, 1}});
    StepSeconds(3);
    EXPECT_NEAR(steps, 9, 2);
}

TEST_F(PlayerViews, AModelFindsItsMountsAndAimBonesByTheirNames) {
    const Ref<PlayerModel> model = human->GetPerspectiveControl()->GetPlayerModel();
    const Ref<SceneObject> hand = model->Hand();
    const std::vector<Ref<SceneObject>> mounts = model->Attachments();
    const std::vector<PlayerModel::BoneGroup> groups = model->AimBones();
    // Run on a model that is already set up, the search by name must arrive at the same hand,
    // mounts and aim bones.
    model->AutoSetupReferences();
    EXPECT_EQ(model->Hand(), hand);
    EXPECT_EQ(model->Attachments(), mounts);
    ASSERT_EQ(model->AimBones().size(), groups.size());
    EXPECT_EQ(model->AimBones()[0].Bones, groups[0].Bones);

    // The last of the names for one mount wins; a name of an aim group that the model lacks makes no group.
    const auto add = [&](const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->SetParent(model->GetObject());
        return object;
    };
    const Ref<SceneObject> rightHand = add("HandSlotRight"), leg = add("SlotLeg");
    add("ShoulderLeft");
    model->AutoSetupReferences();
    EXPECT_EQ(model->Hand(), rightHand);
    EXPECT_EQ(model->Attachments().at(1), leg);
    EXPECT_EQ(model->AimBones().size(), groups.size());
}

TEST(CameraShaker, TheFirstKickReturnsToTheRestRotation) {
    const Ref<SceneObject> camera = SceneObject::Create();
    // With a rest turned by 30 degrees, a shaker that returned to zero instead of to where it
    // began would be 30 degrees off.
    camera->SetLocalEulerAngles({0, 30, 0});
    camera->AddComponent<CameraShaker>()->ShakeCamera(2, {12, 4, 4});
    // The kick of 2 turns the camera to -2 about x, which reads as 358. The return is therefore
    // measured as an angle between rotations, where 359.9 and 0 lie close together.
    EXPECT_NEAR(camera->LocalEulerAngles().x, 358, 0.01f);
    StepSeconds(0.46);
    EXPECT_NEAR(Quaternion::Angle(camera->LocalRotation(), Quaternion::Euler(0, 30, 0)), 0, 0.1f);

    // At rest between kicks, and back from the next.
    StepSeconds(1);
    camera->GetComponent<CameraShaker>()->ShakeCamera(2, {12, 4, 4});
    EXPECT_GT(Quaternion::Angle(camera->LocalRotation(), Quaternion::Euler(0, 30, 0)), 1);
    StepSeconds(0.46);
    EXPECT_NEAR(Quaternion::Angle(camera->LocalRotation(), Quaternion::Euler(0, 30, 0)), 0, 0.1f);
}
