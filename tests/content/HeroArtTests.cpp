/*
 * Poses the packed hero models by stepping frames and measures the result: where hands and muzzles
 * end up, which states the animator passes through, and how many rounds a reload counts. Models
 * come from PosedAnimator, and the tests steer them through the animator's floats, triggers and
 * layer weights. A trigger or weight shows in the pose only after frames have been stepped, so
 * every measurement follows a step.
 */
#include "base/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace Engine;

class RoundCounter final : public Component {
    ENGINE_COMPONENT(RoundCounter)

public:
    // Adds one for a finished loop of the reload and nothing for other events.
    void AnimationEvent(const std::string& name) { rounds += name == "loopedReload"; }

    int rounds = 0;
};
DESCRIBE(RoundCounter, METHODS(AnimationEvent), ADDED_BY_CODE)

namespace {

// The animator layer whose states carry the "UseIK" tag while the left hand should hold the
// weapon.
constexpr int ActionLayer = 2;

// Keeps the resources in the folder with the given ending, but drops those under a "shared"
// folder, which belong to no single hero or weapon.
std::vector<std::string> Paths(std::string_view folder, std::string_view ending) {
    std::vector<std::string> paths = Resources::List(folder);
    std::erase_if(paths, [&](const std::string& path) {
        return !path.ends_with(ending) || path.find("/shared/") != std::string::npos;
    });
    return paths;
}

Ref<Animator> PosedAnimator(const std::string& path) {
    const auto animator = Instantiate(Resources::Load<Animator>(path));
    animator->SetPosing(Posing::Always);
    return animator;
}

} // namespace

TEST(HeroArt, EveryHeroReachesEveryWeaponsGripWhileRunning) {
    const auto heroes = Paths("heroes/", "/body-model");
    const auto weapons = Paths("weapons/", "/model");
    // The exact counts keep the loops below from passing on an empty or partial list.
    ASSERT_EQ(heroes.size(), 9);
    ASSERT_EQ(weapons.size(), 13);
    for (const std::string& hero : heroes) {
        for (const std::string& weapon : weapons) {
            const auto animator = PosedAnimator(hero);
            SceneObject& body = animator->GetObject();
            // A turned body sets its own axes apart from the world's, so mixing up the two spaces
            // would show in the checks below.
            body.SetEulerAngles({0, 70, 0});
            const auto gun = Instantiate(Resources::Load<SceneObject>(weapon), body.FindDescendant("HandSlot"));
            const auto grip = gun->Find("LeftGrip");
            // Layer 1 counts fully only for a grip behind the weapon's origin: z = -0.1 gives
            // weight 1, while 0 or more gives 0.
            animator->SetLayerWeight(1, grip->LocalPosition().z < 0 ? 1 : 0);
            animator->SetFloat("Forward", 1);
            // The grip is read anew in each pass, because the weapon hangs from the body and moves
            // with its pose.
            animator->IkPass.Add(
                [=] { animator->ReachFor(HumanBone::LeftHand, grip->Position(), grip->Rotation(), 1); });
            StepFrames(7);

            EXPECT_LT(Vector3::Distance(animator->Bone(HumanBone::LeftHand)->Position(), grip->Position()), 0.03f)
                << hero << weapon;
            EXPECT_LT(Vector3::Angle(gun->Find("Muzzle")->Forward(), body.Forward()), 4) << hero << weapon;
            // The weapon is a descendant of the body and goes with it, so the next pair starts
            // with an empty scene.
            DestroyNow(body);
        }
    }
}

TEST(HeroArt, TheLeftHandLetsGoForAnActionAndComesBack) {
    const auto animator = PosedAnimator("heroes/rockets/body-model");
    // All actions run on one animator, so each must have returned to a "UseIK" state, within a
    // second, before the next is triggered.
    for (const char* action : {"knock", "ThrowUpper", "ThrowLower", "RecallPrimaryWeapon", "RecallSecondaryWeapon"}) {
        animator->SetTrigger(action);
        StepFrames();
        EXPECT_FALSE(animator->StateHasTag(ActionLayer, "UseIK")) << action;
        EXPECT_TRUE(StepUntil([&] { return animator->StateHasTag(ActionLayer, "UseIK"); }, 1)) << action;
    }
}

// The animation must write the neck anew each frame. If it did not, the turns of 10 degrees would
// add up, and the fifth check would find 40.
TEST(HeroArt, BonesBentAfterAnimationDoNotDrift) {
    const auto animator = PosedAnimator("heroes/chain/body-model");
    const auto neck = animator->Bone(HumanBone::Neck);
    for (int frame = 0; frame < 5; ++frame) {
        StepFrames();
        EXPECT_LT(Quaternion::Angle(neck->LocalRotation(), Quaternion::Identity), 0.1f);
        neck->Rotate({10, 0, 0});
    }
}

// A skinned mesh is deformed relative to its bind poses, so arms meshes can be exchanged between
// skeletons only if these are equal, down to the order of the bones.
TEST(HeroArt, AnyArmsMeshFitsAnyArms) {
    const auto& first = Resources::Load<Mesh>("heroes/rockets/arms-mesh")->Data().bindPoses;
    for (const std::string& path : Paths("heroes/", "/arms-mesh"))
        EXPECT_EQ(Resources::Load<Mesh>(path)->Data().bindPoses, first) << path;
}

TEST(HeroArt, LoadingByTheRoundCountsEachOneUntilStopped) {
    for (const char* graph : {"heroes/graphs/pump", "heroes/graphs/revolver"}) {
        const auto animator = PosedAnimator("heroes/cards/arms-model");
        const auto counter = animator->GetObject().AddComponent<RoundCounter>();
        animator->SetGraph(Resources::Load<AnimatorGraph>(graph));
        animator->SetFloat("ReloadSpeed", 2);
        animator->SetTrigger("reload");
        // At normal speed the lead-in takes 0.3 s and each round 0.5 s; speed 2 halves both. Three
        // rounds end at (0.3 + 1.5) / 2 = 0.9 s, and the margin makes it 0.95 s, well before a
        // fourth would end at 1.15 s.
        StepSeconds((0.3 + 3 * 0.5) / 2 + 0.05);
        animator->SetTrigger("stopReload");
        // A loop that ignored the stop would go on counting during this second.
        StepSeconds(1);
        EXPECT_EQ(counter->rounds, 3) << graph;
        EXPECT_EQ(animator->StateName(1), "Idle") << graph;
    }
}
